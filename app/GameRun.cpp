#include "app/GameRun.h"

#include <cstdio>
#include <memory>

#include "app/Autoplay.h"
#include "app/StopSignals.h"
#include "engine/platform/sdk/desktop/DesktopSdk.h"
#include "content/Content.h"
#include "content/ui/Presentation.h"
#include "content/ui/SdkOverlay.h"
#include "content/scenes/TowerScene.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/WindowedRunner.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/sdl/SdlMixerBackend.h"
#include "engine/core/BackgroundJob.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/sdk/NativeBridge.h"
#include "engine/platform/Assets.h"
#include "engine/platform/PrefsRetry.h"
#include "engine/picture/PictureCodec.h"
#include "engine/text/TextRasterizer.h"
#include "engine/web/WebTransfers.h"
#include "engine/ui/UiSystem.h"
#include "src/push/XPush.h"

namespace {

kel::DesktopSdk* DesktopSdkInUse() { return dynamic_cast<kel::DesktopSdk*>(kel::Service<kel::NativeBridge>::Get()); }

// The systems both run paths join to the frame: the desktop SDK's simulated
// views (when that SDK is in use), waiting preference writes and the interface.
void InstallSystems(kel::Engine& engine) {
    engine.AddSystem(std::make_unique<kel::PrefsRetry>());
    if (kel::DesktopSdk* desktop = DesktopSdkInUse())
        engine.AddSystem(std::make_unique<kel::DesktopSdkTicker>(*desktop));
    kel::InstallUi(engine);
}

void LoadBootScene(kel::Engine& engine, const Options& options) {
    kel::Assets::UseInstalled();  // before the content reads its sounds and pictures
    content::SetPlayFeedback(!options.noEffects);
    content::RegisterContent();
    engine.LoadSceneNow("boot");
}

// With --autoplay and --levels but no --frames: half an hour of play at the most.
constexpr long long kAutoplayFrameCap = 30LL * 60 * 60;

std::unique_ptr<Autoplay> MakePlayer(const Options& options) {
    if (!options.autoplay) return nullptr;
    AutoplaySettings settings{options.autoplaySkill, options.levels};
    if (options.seed) settings.seed = *options.seed;
    return std::make_unique<Autoplay>(settings);
}

// Asked for level-ups and did not get them: say why, and say so in the exit code.
int AutoplayExitCode(const Options& options, const Autoplay* player, long long frames) {
    if (!options.levels || !player || player->Done()) return 0;
    kel::log::Error("autoplay: reached " + std::to_string(player->Stats().levelUps) + " of " +
                    std::to_string(*options.levels) + " level-ups in " + std::to_string(frames) + " frames");
    return 1;
}

int RunHeadless(const Options& options) {
    kel::Engine engine;
    InstallSystems(engine);
    LoadBootScene(engine, options);
    kel::HeadlessRunner runner(engine);
    std::unique_ptr<Autoplay> player = MakePlayer(options);
    if (player) runner.beforeFrame = [&player] { player->BeforeFrame(); };
    long long limit = options.frames.value_or(player && options.levels ? kAutoplayFrameCap : 600);
    long long frames = 0;
    CatchStopSignals();
    for (; frames < limit && !(player && player->Finished()) && !StopRequested(); ++frames) runner.Step();
    kel::log::Info("headless run ended after " + std::to_string(frames) + " frames" +
                   (StopRequested() ? " (stopped by a signal)" : ""));
    return AutoplayExitCode(options, player.get(), frames);
}

// The libraries opened on first use that a windowed run needs, opened on a
// worker once the first frame is on screen, so the frame thread finds them
// open instead of waiting for the loader, in the order they are asked for:
// SDL_ttf for the labels and SDL_image for the pictures of the first screen,
// SDL_mixer for the sound device. libcurl is the push check's own
// (XPush::TLoadCfg).
std::shared_ptr<kel::BackgroundJob<bool>> OpenLibrariesMeanwhile() {
    return kel::BackgroundJob<bool>::Start([] {
        bool text = kel::TextRasterizer::OpenLibrary(), pictures = kel::OpenPictureCodecs();
        return kel::SdlMixerBackend::OpenLibrary() && text && pictures;
    });
}

// A window, real time, sound. --bench-frames draws unthrottled and prints the figures.
int RunWindowed(const Options& options) {
    IgnoreClosedPipes();
    kel::Engine engine;
    InstallSystems(engine);
    kel::WindowSettings window;
    window.fullscreen = options.fullscreen;
    window.logicalSize = options.windowSize;
    window.keepSize = options.windowSizeGiven;
    window.gl = options.gles ? kel::GlApi::Es : kel::GlApi::Desktop;
    window.unthrottled = options.benchFrames.has_value();
    // Timed frames follow the game's fixed step, so a seed shows the same frames in every run.
    if (options.benchFrames) window.fixedDelta = 1.0f / 60.0f;
    window.keepLastFrame = !options.screenshot.empty();
    kel::WindowedRunner runner(engine, window);
    if (!runner.Ok()) {
        kel::log::Error(runner.NoDisplay() ? runner.Error() : runner.Error() + " (--headless runs without a window)");
        return 1;
    }
    content::ShowFrameTime(options.fps);
    if (kel::DesktopSdk* desktop = DesktopSdkInUse()) content::UseAdViewsOf(*desktop);
    LoadBootScene(engine, options);
    std::unique_ptr<Autoplay> player = MakePlayer(options);
    // The sound device opens once the first frame is on screen and the mixer
    // library is loaded: nothing sounds before the player sees the game, and
    // opening it (the mixer library, the sound server) would hold a frame back.
    std::shared_ptr<kel::BackgroundJob<bool>> libraries;  // held to the end: it finishes before the run does
    bool soundOpen = false;
    runner.beforeFrame = [&player, &runner, &libraries, &soundOpen] {
        if (!libraries && runner.FramesShown() > 0) libraries = OpenLibrariesMeanwhile();
        if (libraries && !soundOpen && libraries->IsDone()) {
            soundOpen = true;
            kel::Service<kel::AudioBackend>::Install(std::make_unique<kel::SdlMixerBackend>());
        }
        if (!player) return;
        player->BeforeFrame();
        if (player->Finished()) runner.RequestQuit();
    };
    long long frames = runner.Run(options.benchFrames ? options.benchFrames : options.frames);
    kel::log::Info("windowed run ended after " + std::to_string(frames) + " frames");
    int code = AutoplayExitCode(options, player.get(), frames);
    if (!runner.Ok()) {
        kel::log::Error(runner.Error() + " (--headless runs without a window)");
        code = 1;
    }
    if (!options.screenshot.empty() && !runner.SaveScreenshot(options.screenshot)) code = 1;
    if (options.benchFrames) {
        glm::ivec2 size = runner.DrawableSize();
        const auto& drawn = runner.Renderer().LastFrame();  // the last frame: a play frame under autoplay
        std::printf("%s, %d draw calls (%d meshes, %d quad batches, %d background shade)\n",
                    runner.Report().Line("kelvorin", size.x, size.y).c_str(),
                    drawn.meshDraws + drawn.quadDrawCalls + drawn.shadeDraws, drawn.meshDraws, drawn.quadDrawCalls,
                    drawn.shadeDraws);
    }
    kel::Service<kel::AudioBackend>::Install(nullptr);
    return code;
}

}  // namespace

int RunGame(const Options& options) { return options.headless ? RunHeadless(options) : RunWindowed(options); }
