// Reading a large localization table: 10,000 rows, English and Chinese.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "src/localization/TiaoLocalizationManager.h"

namespace {

// Times a full parse of a generated table into a fresh manager per iteration, and key lookups in a
// manager loaded once before timing starts. Both benchmarks set the language override before
// loading and clear it at the end, because it is not tied to the manager's lifetime.
std::string BigTable(int rows) {
    std::string table = "texts\nnotes\nid,key,english,chinese\n--\n";
    for (int i = 0; i < rows; ++i)
        table += std::to_string(i) + ",key" + std::to_string(i) + ",Text number " + std::to_string(i) + ",第" +
                 std::to_string(i) + "条文字\n";
    return table;
}

void BM_LocalizationLoad10k(benchmark::State& state) {
    kel::Device::OverrideLanguage(kel::SystemLanguage::English);
    const std::string table = BigTable(10000);
    for (auto _ : state) {
        TiaoLocalizationManager manager;
        manager.LoadTData(table);
        benchmark::DoNotOptimize(manager.dicLanguage);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(table.size()));
    kel::Device::OverrideLanguage(std::nullopt);
}
BENCHMARK(BM_LocalizationLoad10k)->Unit(benchmark::kMillisecond);

void BM_LocalizationLookup(benchmark::State& state) {
    kel::Device::OverrideLanguage(kel::SystemLanguage::Chinese);
    TiaoLocalizationManager manager;
    manager.LoadTData(BigTable(10000));
    int i = 0;
    // Row 3 is stored as "key3" but asked for as " Key3", with a leading space and a capital. The
    // index wraps, so i = 10003 asks for row 3 again.
    for (auto _ : state) benchmark::DoNotOptimize(manager.GetTiaoValue(" Key" + std::to_string(i++ % 10000)));
    kel::Device::OverrideLanguage(std::nullopt);
}
BENCHMARK(BM_LocalizationLookup);

}  // namespace
