#pragma once
// The cross-promotion panel: a run-long canvas above every other one, holding
// XPush and its panel "pushgo" (hidden until XPush shows it). The panel dims
// the game, shows the promoted app's picture "MainImg" (a press opens the
// store link) and a close button "PushClose". Built once by the boot scene,
// so the promotion is fetched and shown at most once per run.
namespace kel {
class Scene;
}

namespace content {

void BuildPushPanel(kel::Scene& scene);

}  // namespace content
