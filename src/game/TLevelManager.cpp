#include "src/game/TLevelManager.h"

#include "engine/core/Log.h"
#include "src/data/TGameData.h"

TLevelManager* TLevelManager::Instance = nullptr;

void TLevelManager::OnCreate() {
    Instance = this;
    if (!TGameData::Instance) {
        // A tower scene built without the boot scene: play level 1.
        kel::log::Error("TLevelManager: no TGameData, playing level 1");
        return;
    }
    TCurrentLevel = TGameData::Instance->TLevel();
}

void TLevelManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
