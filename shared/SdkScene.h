#pragma once
// A minimal running game around the SDK bridge (a World): GameData (for
// Debug), the ad manager and SdkHelper, stepped by a headless runner.
#include <string>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Messages.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PrefStore.h"
#include "src/game/GameData.h"
#include "src/sdk/SdkHelper.h"
#include "src/sdk/TADManager.h"
#include "shared/World.h"

namespace sdktest {

// Asks for rewarded videos the way the game-over panel and the shop do:
// subscribe, set the purpose, ask; act only on a result meant for it, then leave.
class Requester final : public kel::Behaviour {
public:
    AdType purpose = AdType::none;
    int seen = 0;                     // results that reached the handler
    std::vector<std::string> acted;   // results it acted on

    void Request() {
        TADManager::Instance->adsIncentCallBack.Add(this, [this](const std::string& r) { CallBack(r); });
        TADManager::Instance->adType = purpose;
        SdkHelper::Instance->adsIncentivizedAd();
    }

private:
    void CallBack(const std::string& resoult) {
        ++seen;
        if (TADManager::Instance->adType != purpose) return;
        acted.push_back(resoult);
        TADManager::Instance->adsIncentCallBack.Remove(this);
    }
};

struct SdkScene : gametest::World {
    GameData* gameData = nullptr;
    TADManager* ads = nullptr;
    SdkHelper* sdk = nullptr;

    SdkScene() {
        kel::Service<kel::PrefStore>::Install(kel::PrefStore::OpenInMemory());
        kel::messages::Clear();
        SdkHelper::AppPlugin.reset();
        // Inactive, so it never starts loading the tower scene; created all the same.
        kel::SceneObject* boot = kel::CreateObject("GameData");
        boot->SetActive(false);
        gameData = boot->AddComponent<GameData>();
        ads = kel::CreateObject("ADManager")->AddComponent<TADManager>();
        sdk = kel::CreateObject("Bridge")->AddComponent<SdkHelper>();
    }
    ~SdkScene() {
        SdkHelper::AppPlugin.reset();
        kel::messages::Clear();
        kel::Service<kel::PrefStore>::Install(nullptr);
    }

    Requester* AddRequester(AdType purpose) {
        auto* r = kel::CreateObject("Requester")->AddComponent<Requester>();
        r->purpose = purpose;
        return r;
    }
    // Delivers an SDK message through the engine, as a device SDK's arrives.
    void Receive(const std::string& text) {
        kel::SendMessage("SdkHelper", "SDKCallApp", text);
        Step();
    }
};

}  // namespace sdktest
