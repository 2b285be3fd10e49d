/*
 * Turns the counts of passed and smashed rings into a progress share, and keeps the static pointer
 * to the newest manager.
 */
#include "src/game/TLevelManager.h"

#include <algorithm>

#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "src/data/TGameData.h"

TLevelManager* TLevelManager::Instance = nullptr;

float TLevelManager::LevelDone() const {
    const int toClear = TStageCount() - 1;
    // TCurrentStage starts at 1, hence the minus one. Level 1 has 16 rings, 15 to clear: stage 4
    // with 2 smashed gives 5/15.
    const int cleared = TCurrentStage - 1 + smashedRings;
    if (toClear <= 0) return 1;
    return std::clamp(static_cast<float>(cleared) / static_cast<float>(toClear), 0.0f, 1.0f);
}

void TLevelManager::OnCreate() {
    Instance = this;
    TGameData* data = kel::InstanceOf<TGameData>();
    if (!data) {
        // A tower scene built without the boot scene: play level 1.
        kel::log::Error("TLevelManager: no TGameData, playing level 1");
        return;
    }
    TCurrentLevel = data->TLevel();
}

void TLevelManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
