// Time scale, fixed physics steps and the frame delta cap.
#include "tests/core/CoreFixture.h"

namespace kel::testing {
namespace {

// Stands in for physics: counts the fixed steps the frame hands it.
struct StepCounter : EngineSystem {
    int steps = 0;
    float lastDt = 0;
    void FixedStep(float dt) override {
        ++steps;
        lastDt = dt;
    }
};

struct FixedCase {
    const char* label;
    float timeScale;
    float frameSeconds;
    float fixedSeconds;
    int frames;
    // Frames times frame length times scale, divided by the fixed step.
    int expectedSteps;
};

class FixedStepTest : public CoreTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedStepTest, StepsFollowScaledTime) {
    const FixedCase& c = GetParam();
    auto* counter = engine->AddSystem(std::make_unique<StepCounter>());
    EXPECT_EQ(engine->GetSystem<StepCounter>(), counter);
    Time::SetTimeScale(c.timeScale);
    Time::SetFixedDeltaTime(c.fixedSeconds);
    // A runner of its own replaces the fixture's, because the frame length differs from case to
    // case.
    HeadlessRunner(*engine, c.frameSeconds).Step(c.frames);
    EXPECT_EQ(counter->steps, c.expectedSteps);
    if (c.expectedSteps > 0) {
        // The scale changes how many steps are run, not how long each one is; a step always
        // receives the unscaled fixed length.
        EXPECT_FLOAT_EQ(counter->lastDt, c.fixedSeconds);
    }
}

// FiftyHertzPhysics runs 600 frames of 1/60 s, which is 10 s and so 500 steps, with some frames
// getting none. SlowFramesCatchUp runs 2 s in 60 frames and needs two steps in each.
INSTANTIATE_TEST_SUITE_P(Scales, FixedStepTest,
                         ::testing::Values(FixedCase{"OnePerFrame", 1, 1 / 60.f, 1 / 60.f, 120, 120},
                                           FixedCase{"HalfSpeed", 0.5f, 1 / 60.f, 1 / 60.f, 120, 60},
                                           FixedCase{"Paused", 0, 1 / 60.f, 1 / 60.f, 120, 0},
                                           FixedCase{"DoubleSpeed", 2, 1 / 60.f, 1 / 60.f, 120, 240},
                                           FixedCase{"SlowFramesCatchUp", 1, 1 / 30.f, 1 / 60.f, 60, 120},
                                           FixedCase{"FiftyHertzPhysics", 1, 1 / 60.f, 1 / 50.f, 600, 500}),
                         [](const auto& info) { return std::string(info.param.label); });

using TimeTest = CoreTest;

TEST_F(TimeTest, LongFrameIsCountedAsTheMaximumDelta) {
    auto* counter = engine->AddSystem(std::make_unique<StepCounter>());
    Time::SetTimeScale(0.5f);
    // The cap is applied before the scale, so both clocks lose the excess. Ten steps at half speed
    // mean that the two seconds were counted as 1/3 s.
    engine->Frame(2.0f);  // a hitch of two seconds
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), Time::MaximumDeltaTime());
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime() * 0.5f);
    EXPECT_DOUBLE_EQ(Time::UnscaledSinceStart(), Time::MaximumDeltaTime());
    EXPECT_EQ(counter->steps, 10);  // 1/6 s of scaled time at 1/60 s a step

    engine->Frame(-1.0f);  // a clock going backwards counts as nothing
    EXPECT_EQ(Time::UnscaledDeltaTime(), 0.0f);
    EXPECT_EQ(Time::FrameCount(), 2);
}

TEST_F(TimeTest, ScaledClockStandsStillAtZeroUnscaledRuns) {
    runner->Step(30);
    Time::SetTimeScale(0);
    runner->Step(30);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1 / 60.f);
    // Only the first 30 frames move the scaled clock, giving 0.5 s, while all 60 move the unscaled
    // one, giving 1 s.
    EXPECT_NEAR(Time::SinceStart(), 0.5, 1e-6);
    EXPECT_NEAR(Time::UnscaledSinceStart(), 1.0, 1e-6);
    // A negative scale is held at zero, so scaled time cannot run backwards.
    Time::SetTimeScale(-3);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

}  // namespace
}  // namespace kel::testing
