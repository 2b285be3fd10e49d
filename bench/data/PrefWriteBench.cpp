// One player-data setter: the value goes through to the preference store
// file (a committed SQLite transaction) before the setter returns.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/PrefStore.h"
#include "src/data/TGameData.h"

namespace {

void BM_PrefWriteThroughSetter(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "kel-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temp folder");
        return;
    }
    kel::Service<kel::PrefStore>::Install(kel::PrefStore::Open(folder));
    TGameData data;
    int ball = 0;
    for (auto _ : state) data.TSelectBall(ball++ % 64);
    state.SetItemsProcessed(state.iterations());
    kel::Service<kel::PrefStore>::Install(nullptr);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefWriteThroughSetter)->Unit(benchmark::kMicrosecond);

}  // namespace
