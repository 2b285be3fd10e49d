// One player-data setter: the value goes through to the preference store
// file (a committed SQLite transaction) before the setter returns.
#include <benchmark/benchmark.h>

#include "engine/platform/PrefStore.h"
#include "shared/TempDir.h"
#include "src/data/TGameData.h"

namespace {

void BM_PrefWriteThroughSetter(benchmark::State& state) {
    kel::testing::TempDir folder;
    kel::Service<kel::PrefStore>::Install(kel::PrefStore::Open(folder.Path()));
    TGameData data;
    int ball = 0;
    for (auto _ : state) data.TSelectBall(ball++ % 64);
    state.SetItemsProcessed(state.iterations());
    kel::Service<kel::PrefStore>::Install(nullptr);
}
BENCHMARK(BM_PrefWriteThroughSetter)->Unit(benchmark::kMicrosecond);

}  // namespace
