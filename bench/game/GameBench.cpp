// The tower scene under load: one ring built, one restart. Booted exactly as
// the game boots, headless, with no audio backend and no drawing. The frame
// itself is timed beside its floor in bench/physics.
#include <benchmark/benchmark.h>

#include "bench/support/BenchGame.h"
#include "src/game/TLevelManager.h"

namespace {

using benchgame::BenchGame;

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
