#include "src/game/GameData.h"

#include "engine/core/Engine.h"
#include "engine/core/Instance.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/PrefStore.h"
#include "src/sdk/SdkHelper.h"

GameData* GameData::Instance = nullptr;

void GameData::OnCreate() {
    Instance = this;
    SdkHelper::DeveloperSwitch = &Debug;
    if (!kel::Prefs::HasKey("sound")) kel::Prefs::SetInt("sound", 1);
}

void GameData::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (SdkHelper::DeveloperSwitch == &Debug) SdkHelper::DeveloperSwitch = nullptr;
}

void GameData::Start() {
    StartRoutine(showSplash());
    kel::Screen::SetResolution(designWidth, designHeight, true);
    kel::Time::SetTargetFrameRate(60);
}

// The tower scene goes on top of the boot scene, which stays loaded behind it.
// An unknown scene gives no handle (the engine logs why) and the wait ends.
kel::Routine GameData::showSplash() {
    ao = kel::LoadSceneAsync("drovak", kel::LoadMode::Additive);
    while (ao && !ao->IsDone()) co_await kel::WaitSeconds(0.1);
}

bool GameData::Sound() {
    // Asked at every bounce and ring sound: the store is read again only once
    // the key changed (or another store came in).
    const std::uint64_t changes = kel::PrefStore::ChangeCount("sound");
    if (soundReadAt_ != changes) {
        sound = kel::Prefs::GetInt("sound", 1) == 1;
        soundReadAt_ = changes;
    }
    return sound;
}

void GameData::Sound(bool value) {
    sound = value;
    kel::Prefs::SetInt("sound", value ? 1 : 0);
}

void GameData::ShowVedio() {
    ++count;
    if (count < 3) return;
    if (SdkHelper* sdk = kel::InstanceOf<SdkHelper>(); sdk && sdk->adsVideoAdReady()) count = 0;
}
