/*
 * Checks that systems added to the engine in the middle of a fixed step still take part in that
 * step. Spawner adds five counters from inside its own FixedStep, and the test then compares the
 * first and last counter with the number of steps run.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "shared/World.h"

namespace kel::testing {
namespace {

// N makes each instantiation a type of its own, so GetSystem can find them separately.
template <int N>
struct Counted : EngineSystem {
    int steps = 0;
    void FixedStep(float) override { ++steps; }
};

// Adds systems from inside its own FixedStep, as Physics::World() may from a hook.
struct Spawner : EngineSystem {
    Engine* engine = nullptr;
    void FixedStep(float) override {
        // The first counter stands for all five: the second step adds nothing.
        if (engine->GetSystem<Counted<0>>()) return;
        engine->AddSystem(std::make_unique<Counted<0>>());
        engine->AddSystem(std::make_unique<Counted<1>>());
        engine->AddSystem(std::make_unique<Counted<2>>());
        engine->AddSystem(std::make_unique<Counted<3>>());
        engine->AddSystem(std::make_unique<Counted<4>>());
    }
};

class EngineSystems : public ::testing::Test, public gametest::World {};

TEST_F(EngineSystems, SystemAddedDuringAPhaseJoinsThatPhase) {
    engine->AddSystem(std::make_unique<Spawner>())->engine = engine.get();

    runner->Step(2);

    // Two steps ran, so a count of 1 would mean the counter missed the step that added it.
    EXPECT_EQ(engine->GetSystem<Counted<0>>()->steps, 2);
    EXPECT_EQ(engine->GetSystem<Counted<4>>()->steps, 2);
}

}  // namespace
}  // namespace kel::testing
