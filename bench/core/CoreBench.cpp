// The frame loop's fixed costs: an idle frame, a message, a template copy.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Messages.h"
#include "shared/World.h"

namespace {

struct Bench : gametest::World {};

// A behaviour with per-frame hooks that do nothing: the frame's own overhead.
class Idle final : public kel::Behaviour {
public:
    void Update() override { benchmark::ClobberMemory(); }
    void LateUpdate() override {}
};

class Receiver final : public kel::Behaviour {
public:
    int received = 0;
    void OnCreate() override {
        RegisterMessage("SDKCallApp", [this](const std::string&) { ++received; });
    }
};

void BM_FrameThousandIdleBehaviours(benchmark::State& state) {
    Bench world;
    for (int i = 0; i < 1000; ++i) kel::CreateObject("Idle" + std::to_string(i))->AddComponent<Idle>();
    world.Step();  // first runs out of the way
    for (auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameThousandIdleBehaviours);

// One message queued and delivered by a frame, as an SDK result arrives.
void BM_MessageDispatch(benchmark::State& state) {
    kel::messages::Clear();
    Bench world;
    for (int i = 0; i < 20; ++i) kel::CreateObject("Other" + std::to_string(i));
    auto* receiver = kel::CreateObject("SdkHelper")->AddComponent<Receiver>();
    world.Step();
    for (auto _ : state) {
        kel::SendMessage("SdkHelper", "SDKCallApp", "1");
        world.Step();
    }
    if (receiver->received != static_cast<int>(state.iterations())) state.SkipWithError("a message was lost");
}
BENCHMARK(BM_MessageDispatch);

// A ring-sized template: a root with 14 children, a behaviour on each, copied
// and destroyed within one frame.
void BM_InstantiateDestroy(benchmark::State& state) {
    Bench world;
    auto ring = kel::MakeTemplate("Ring", [](kel::SceneObject& root) {
        root.AddComponent<Idle>();
        for (int i = 0; i < 14; ++i) root.CreateChild("Piece" + std::to_string(i))->AddComponent<Idle>();
    });
    for (auto _ : state) {
        kel::Destroy(kel::Instantiate(ring));
        world.Step();
    }
    if (world.engine->BehaviourCount() != 0) state.SkipWithError("copies survived");
    state.SetItemsProcessed(state.iterations() * 15);
}
BENCHMARK(BM_InstantiateDestroy);

}  // namespace
