#include "content/ui/Presentation.h"

#include "content/ui/SdkOverlay.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "src/ui/FrameTimeReadout.h"

namespace content {

namespace {
bool g_showFrameTime = false;
}  // namespace

void ShowFrameTime(bool on) { g_showFrameTime = on; }

void BuildBootOverlays(kel::Scene& scene) {
    // It keeps itself alive when its status is on.
    scene.CreateObject("TiaoTiaoS_Controller")->AddComponent<FrameTimeReadout>()->status = g_showFrameTime;
    BuildSdkOverlay(scene);
}

}  // namespace content
