// The scene the app opens with. Everything in it lives for the whole run:
// a restart reloads "drovak" alone and these objects stay.
#include "content/Content.h"
#include "content/ui/Presentation.h"
#include "content/ui/PushPanel.h"
#include "engine/core/Engine.h"
#include "src/data/TGameData.h"
#include "src/game/GameData.h"
#include "src/localization/TiaoLocalizationManager.h"
#include "src/sdk/SdkHelper.h"
#include "src/sdk/TADManager.h"

namespace content {

namespace {

kel::SceneObject* RunLongObject(kel::Scene& scene, const char* name) {
    kel::SceneObject* obj = scene.CreateObject(name);
    kel::KeepAlive(obj);
    return obj;
}

void BuildBoot(kel::Scene& scene) {
    // The player data starts first: the tower's level counters copy the
    // stored level when "drovak" is built, which GameData asks for a frame later.
    RunLongObject(scene, "TGameData")->AddComponent<TGameData>();
    RunLongObject(scene, "GameData")->AddComponent<GameData>();
    // The SDK addresses its answers to this name.
    RunLongObject(scene, "SdkHelper")->AddComponent<SdkHelper>();
    RunLongObject(scene, "TADManager")->AddComponent<TADManager>();
    auto* localization = RunLongObject(scene, "TiaoLocalizationManager")->AddComponent<TiaoLocalizationManager>();
    localization->data = kel::resources::LoadText("localization");
    BuildPushPanel(scene);
    content::BuildBootOverlays(scene);
}

}  // namespace

void RegisterBootScene() { kel::scenes::Register("boot", BuildBoot); }

}  // namespace content
