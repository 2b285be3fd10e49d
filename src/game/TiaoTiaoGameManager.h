#pragma once
// TiaoTiaoGameManager: the flow of one game in the tower scene.
//
// Order: OnCreate registers Instance; OnEnable joins the drag action before
// any ring exists, so on every drag TiaoStartGame runs before the rings turn;
// Start sets the time scale to 1, zeroes the running score (a new game starts
// at 0 points) and builds the tower. The first drag of a scene starts the
// game; a deadly piece pauses it (time scale 0) until a revive or the way
// home; the first landing on the last ring raises the stored level. Every
// restart reloads "drovak"; IsGameOver outlives it.
#include "engine/core/Behaviour.h"
#include "engine/core/Resources.h"
#include "src/game/GameState.h"

class TBall;
class TiaoRoad;

class TiaoTiaoGameManager final : public kel::Behaviour {
public:
    static TiaoTiaoGameManager* Instance;
    static bool IsGameOver;  // from a game over until the next revive or game start

    float MoveSpeed = 5;  // degrees of tower turn per unit of pointer movement
    kel::TemplateRef PlatformTemplate;  // editor slot
    TBall* tball = nullptr;
    GameState gameState = GameState::GameStart;  // declared only
    TiaoRoad* fill = nullptr;  // the ring that ended the game; cleared if it goes

    void TiaoStartGame();
    void GameOver(TiaoRoad* go);
    void ReLife();
    void Home();
    void ReStartGame();
    void LevelUp();
    void LoadGame();

    bool IsStarted() const { return _isStarted; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    bool _isStarted = false;
};
