// The cost of an SDK result on its way in: queued, delivered by the frame loop
// to SDKCallApp, parsed and handed to the ad manager's subscriber.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "shared/SdkDouble.h"
#include "shared/SdkScene.h"

namespace {

struct QuietLog {
    int id = kel::log::AddSink([](kel::LogLevel, std::string_view) {});
    ~QuietLog() { kel::log::RemoveSink(id); }
};

struct Bench {
    QuietLog quiet;
    sdktest::SdkScene scene;
    kel::ActionOwner subscriber;
    long long results = 0;
    Bench() {
        scene.ads->adsIncentCallBack.Add(&subscriber, [this](const std::string&) { ++results; });
    }
};

void BM_SdkMessageDispatch(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        kel::SendMessage("SdkHelper", "SDKCallApp", "adsIncentivizedAd|1");
        b.scene.runner->Step();
    }
    if (b.results != static_cast<long long>(state.iterations())) state.SkipWithError("a result was lost");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SdkMessageDispatch);

// The same frame without a message: what the dispatch itself adds.
void BM_SdkIdleFrame(benchmark::State& state) {
    Bench b;
    for (auto _ : state) b.scene.runner->Step();
}
BENCHMARK(BM_SdkIdleFrame);

void BM_SdkCallAppDirect(benchmark::State& state) {
    Bench b;
    for (auto _ : state) b.scene.sdk->SDKCallApp("adsIncentivizedAd|1");
    benchmark::DoNotOptimize(b.results);
}
BENCHMARK(BM_SdkCallAppDirect);

// One analytics event out: log line, packing and the native call.
void BM_SdkEventStatic(benchmark::State& state) {
    Bench b;
    auto recording = std::make_unique<gametest::SdkDouble>();
    gametest::SdkDouble* bridge = recording.get();
    kel::Service<kel::NativeBridge>::Install(std::move(recording));
    for (auto _ : state) {
        b.scene.sdk->EventStatic("good", "点赞", "");
        bridge->calls.clear();
    }
    kel::Service<kel::NativeBridge>::Install(nullptr);
}
BENCHMARK(BM_SdkEventStatic);

}  // namespace
