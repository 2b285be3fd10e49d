/*
 * Fills the level counters once, when the scene's manager is created.
 */
#include "src/game/TLevelManager.h"

#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "src/data/TGameData.h"

TLevelManager* TLevelManager::Instance = nullptr;

void TLevelManager::OnCreate() {
    Instance = this;
    TGameData* data = kel::InstanceOf<TGameData>();
    if (!data) {
        // A tower scene built without the boot scene: play level 1.
        kel::log::Error("TLevelManager: no TGameData, playing level 1");
        // TCurrentLevel keeps its default 1, so the tower gets 1 % 5 + 15 = 16 rings.
        return;
    }
    TCurrentLevel = data->TLevel();
}

void TLevelManager::OnDestroy() {
    // A newer manager may already have registered itself.
    if (Instance == this) Instance = nullptr;
}
