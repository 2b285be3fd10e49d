/*
 * Takes a game from the first drag to game over, revive or the next level and announces these
 * moments through GameEvents. Stored data, flags and the time scale change around those events, so
 * the order within a method decides what listeners see. Start builds the tower, and _isStarted
 * lets one drag per scene count as the start.
 */
#include "src/game/TiaoTiaoGameManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Instance.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "src/data/Saturating.h"
#include "src/data/TGameData.h"
#include "src/game/GameEvents.h"
#include "src/game/TBall.h"
#include "src/game/TMap.h"
#include "src/game/TiaoRoad.h"
#include "src/game/TiaoTiaoMoveController.h"
#include "src/sdk/SdkHelper.h"

TiaoTiaoGameManager* TiaoTiaoGameManager::Instance = nullptr;
bool TiaoTiaoGameManager::IsGameOver = false;

void TiaoTiaoGameManager::OnCreate() { Instance = this; }

void TiaoTiaoGameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TiaoTiaoGameManager::OnEnable() {
    TiaoTiaoMoveController::Move.Add(this, [this] { TiaoStartGame(); });
}

void TiaoTiaoGameManager::OnDisable() { TiaoTiaoMoveController::Move.Remove(this); }

void TiaoTiaoGameManager::Start() {
    kel::Time::SetTimeScale(1);
    _isStarted = false;
    // Every load of the tower scene is a new game: it starts at 0 points.
    if (TGameData* data = kel::InstanceOf<TGameData>()) data->TScore(0);
    LoadGame();
}

void TiaoTiaoGameManager::TiaoStartGame() {
    if (_isStarted) return;
    int started = 0;
    if (TGameData* data = kel::InstanceOf<TGameData>()) {
        data->TStartCount(SaturatingAdd(data->TStartCount(), 1));
        started = data->TStartCount();
    }
    if (SdkHelper* sdk = kel::InstanceOf<SdkHelper>()) sdk->EventStatic("stargame", "开始游戏:" + std::to_string(started), "");
    _isStarted = true;
    GameEvents::Started.Invoke();
    // Cleared after Started, so its listeners still see true if the previous game ended in a game
    // over without a revive.
    IsGameOver = false;
}

void TiaoTiaoGameManager::GameOver(TiaoRoad* go) {
    fill = go;
    IsGameOver = true;
    GameEvents::Over.Invoke();
    // Comes after Over, so its listeners are called before the time scale drops to 0.
    kel::Time::SetTimeScale(0);
}

void TiaoTiaoGameManager::ReLife() {
    if (fill) fill->Relife();
    // Time scale and flag are reset before the ball and the Revived listeners are called; with no
    // ring in fill the ball is still called, with null.
    kel::Time::SetTimeScale(1);
    IsGameOver = false;
    if (tball) tball->Revived(fill);
    GameEvents::Revived.Invoke();
}

void TiaoTiaoGameManager::Home() {
    GameEvents::WentHome.Invoke();
    ReStartGame();
}

void TiaoTiaoGameManager::ReStartGame() { kel::LoadScene("drovak"); }

void TiaoTiaoGameManager::LevelUp() {
    if (TGameData* data = kel::InstanceOf<TGameData>()) {
        // Level and score are both set before LeveledUp, so listeners find the new values.
        data->TLevel(SaturatingAdd(data->TLevel(), 1));
        data->TScore(0);
    }
    GameEvents::LeveledUp.Invoke();
}

void TiaoTiaoGameManager::LoadGame() {
    if (TMap* map = kel::InstanceOf<TMap>()) map->TiaoCreateMap();
}
