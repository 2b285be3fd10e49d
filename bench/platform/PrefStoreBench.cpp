// One preference write and one read against a real file, as the game does them.
#include "engine/platform/PrefStore.h"

#include "shared/TempDir.h"

#include <benchmark/benchmark.h>

namespace {

// Times an integer write, a string write and an integer read, each on a store opened in its own
// temporary directory. Both write loops change the value every time, so no write repeats the one
// before it.
void BM_PrefSetInt(benchmark::State& state) {
    kel::testing::TempDir dir;
    auto store = kel::PrefStore::Open(dir.Path());
    int value = 0;
    for (auto _ : state) store->SetInt("tScoreBest", ++value);
}
BENCHMARK(BM_PrefSetInt);

void BM_PrefSetString(benchmark::State& state) {
    kel::testing::TempDir dir;
    auto store = kel::PrefStore::Open(dir.Path());
    const char* lists[] = {"0;1;5;", "0;1;2;5;"};
    int n = 0;
    for (auto _ : state) store->SetString("playeritem", lists[++n & 1]);
}
BENCHMARK(BM_PrefSetString);

void BM_PrefGetInt(benchmark::State& state) {
    kel::testing::TempDir dir;
    auto store = kel::PrefStore::Open(dir.Path());
    // Twenty other keys go in first, so the read has to find "sound" among 21 entries.
    for (int i = 0; i < 20; ++i) store->SetInt("key" + std::to_string(i), i);
    store->SetInt("sound", 1);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("sound", 1));
}
BENCHMARK(BM_PrefGetInt);

}  // namespace
