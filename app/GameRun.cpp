#include "app/GameRun.h"

#include <memory>

#include "app/desktop_sdk/DesktopSdk.h"
#include "content/Content.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/NativeBridge.h"

namespace {

// Joins the desktop SDK's simulated views to the frame, when that SDK is in use.
void AddSdkTicker(kel::Engine& engine) {
    if (auto* desktop = dynamic_cast<kel::DesktopSdk*>(kel::GetNativeBridge()))
        engine.AddSystem(std::make_unique<kel::DesktopSdkTicker>(*desktop));
}

int RunHeadless(const Options& options) {
    kel::Engine engine;
    AddSdkTicker(engine);
    RegisterContent();
    engine.LoadSceneNow("boot");
    kel::HeadlessRunner runner(engine);
    long long frames = options.frames.value_or(600);
    runner.Step(static_cast<int>(frames));
    kel::log::Info("headless run ended after " + std::to_string(frames) + " frames");
    return 0;
}

}  // namespace

int RunGame(const Options& options) {
    if (!options.headless) kel::log::Info("no window yet: running headless");
    return RunHeadless(options);
}
