// The tower scene under load: one frame of a full tower during a fall, one
// ring built, one restart. Booted exactly as the game boots, headless, with
// no audio backend and no drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiSystem.h"
#include "src/game/TBall.h"
#include "src/game/TLevelManager.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "tests/game/TowerProbe.h"
#include "tests/support/GameWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct BenchGame {
    gametest::GameWorld world;

    explicit BenchGame(int level = 1) {
        kel::resources::Clear();
        kel::Random::Seed(5);
        kel::Screen::SetSize(720, 1280);
        kel::InstallUi(*world.engine);
        kel::Prefs::SetInt("tLevel", level);
        RegisterContent();
        world.engine->LoadSceneNow("boot");
        while (!Started()) Frame();
    }
    static bool Started() {
        return TiaoTiaoGameManager::Instance && TiaoTiaoGameManager::Instance->HasStarted() && TMap::Instance &&
               TMap::Instance->MapRoot();
    }
    void Frame() { world.engine->Frame(kFrame); }
    TBall& Ball() { return *TMap::Instance->ball; }
};

// A whole level standing, every gap under the ball: the ball falls through
// all of it onto the last ring, then is put back on top for the next fall.
void BM_FrameFullTowerFalling(benchmark::State& state) {
    BenchGame game(1);  // 16 rings, none of them moving
    for (int i = 0; i < 30; ++i) TMap::Instance->TiaoCreateMapNext();
    for (TiaoRoad* ring : gametest::Rings())
        if (int k = gametest::FindPosition(*ring, gametest::Under::Gap); k >= 0) gametest::AlignUnderBall(*ring, k);
    auto restart = [&] {
        game.Ball().GetTransform().SetPosition({0, 1.2f, -1.5f});
        game.Ball().BallRB->SetVelocity({0, 0, 0});
    };
    restart();
    std::size_t rings = gametest::Rings().size();
    long long falls = 0;
    bool over = false;
    for (auto _ : state) {
        game.Frame();
        if (game.Ball().GetTransform().Position().y < -50.0f && !game.Ball().IsFly) {
            state.PauseTiming();
            restart();
            ++falls;
            state.ResumeTiming();
        }
        over |= TiaoTiaoGameManager::IsGameOver;
    }
    if (over) state.SkipWithError("the ball hit a deadly piece: this is no fall");
    state.counters["rings"] = static_cast<double>(rings);
    state.counters["falls"] = static_cast<double>(falls);
    state.counters["colliders"] = static_cast<double>(kel::Physics::World().ColliderCount());
}
BENCHMARK(BM_FrameFullTowerFalling);

// One ring built at the bottom, as when the ball passes a ring.
void BM_CreateMapNext(benchmark::State& state) {
    BenchGame game(4);
    for (auto _ : state) {
        TMap::Instance->TiaoCreateMapNext();
        if (TLevelManager::Instance->TCreateStage >= TLevelManager::Instance->TStageCount()) {
            state.PauseTiming();
            TMap::Instance->ReStartGame();
            game.Frame();  // the old rings go
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CreateMapNext);

// A restart: "drovak" loaded alone at the end of a frame, then its first
// frame, in which the game manager builds the tower.
void BM_Restart(benchmark::State& state) {
    BenchGame game;
    for (auto _ : state) {
        TiaoTiaoGameManager::Instance->ReStartGame();
        game.Frame();
        game.Frame();
    }
}
BENCHMARK(BM_Restart)->Unit(benchmark::kMicrosecond);

}  // namespace
