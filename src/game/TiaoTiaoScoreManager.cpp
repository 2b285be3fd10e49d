/*
 * Adds passed and smashed rings to two separate counters of the level manager and announces both
 * through the same ScoreChanged event.
 */
#include "src/game/TiaoTiaoScoreManager.h"

#include "engine/core/Instance.h"
#include "src/game/GameEvents.h"
#include "src/game/TLevelManager.h"

TiaoTiaoScoreManager* TiaoTiaoScoreManager::Instance = nullptr;

void TiaoTiaoScoreManager::OnCreate() { Instance = this; }

void TiaoTiaoScoreManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TiaoTiaoScoreManager::Start() { _scoreValue = 0; }

void TiaoTiaoScoreManager::TiaoAddScore() {
    // Counted before the event, so listeners read the new number; without a level manager the
    // event still goes out.
    if (TLevelManager* levels = kel::InstanceOf<TLevelManager>()) ++levels->TCurrentStage;
    GameEvents::ScoreChanged.Invoke();
}

void TiaoTiaoScoreManager::RingSmashed() {
    if (TLevelManager* levels = kel::InstanceOf<TLevelManager>()) ++levels->smashedRings;
    GameEvents::ScoreChanged.Invoke();  // the progress moved
}

void TiaoTiaoScoreManager::TiaoSetBestScore() {
    if (_scoreValue > _bestScoreValue) _bestScoreValue = _scoreValue;
}
