// Trigger bookkeeping and clips played over time.
#include <gtest/gtest.h>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "shared/World.h"

namespace kel {
namespace {

// Checks how an animator records triggers and plays the clip stored under a trigger's name. The
// fixture advances 0.025 seconds a step and takes one step right after adding the animator, so a
// test begins with a component that has already run. Tests then set triggers, step the runner and
// read back the trigger record or what the clip did.
class AnimatorTest : public ::testing::Test, public gametest::World {
protected:
    AnimatorTest() : World(0.025f) {
        ball = CreateObject("ball");
        animator = ball->AddComponent<Animator>();
        runner->Step();  // first run
    }
    SceneObject* ball;
    Animator* animator;
};

// Pending is a flag, not a count: Jump is set twice, yet one consume clears it and the next finds
// nothing. Consuming Jump leaves Die pending.
TEST_F(AnimatorTest, TriggersAreRecordedAndConsumedOnce) {
    animator->SetTrigger("Jump");
    animator->SetTrigger("Die");
    animator->SetTrigger("Jump");
    EXPECT_EQ(animator->LastTrigger(), "Jump");
    EXPECT_EQ(animator->TriggerCount("Jump"), 2);
    EXPECT_EQ(animator->FiredTriggers(), (std::vector<std::string>{"Jump", "Die", "Jump"}));
    EXPECT_TRUE(animator->ConsumeTrigger("Jump"));
    EXPECT_FALSE(animator->ConsumeTrigger("Jump"));
    EXPECT_TRUE(animator->IsTriggerPending("Die"));
    EXPECT_FALSE(animator->IsPlaying());  // no clip of those names
}

// The ball jumps on every bounce, all game long: the record keeps the latest
// triggers only, while the counts go on.
TEST_F(AnimatorTest, TheTriggerRecordStaysBoundedAndKeepsTheLatest) {
    // The Land check below relies on kFiredKept being even: if it were 4, fired would be 17 and
    // the last index 16, and even indices fire Land.
    const std::size_t fired = 3 * Animator::kFiredKept + 5;
    for (std::size_t i = 0; i < fired; ++i) animator->SetTrigger(i % 2 ? "Jump" : "Land");
    animator->SetTrigger("Die");
    const std::vector<std::string>& kept = animator->FiredTriggers();
    ASSERT_EQ(kept.size(), Animator::kFiredKept);
    EXPECT_EQ(kept.back(), "Die");
    EXPECT_EQ(kept[kept.size() - 2], "Land");  // the last of the alternating run
    EXPECT_EQ(kept[kept.size() - 3], "Jump");
    // Odd indices fire Jump, so it gets the half rounded down: 17 triggers would give 8 Jump and 9
    // Land.
    EXPECT_EQ(animator->TriggerCount("Jump"), static_cast<int>(fired / 2));
    EXPECT_EQ(animator->TriggerCount("Land"), static_cast<int>(fired - fired / 2));
    EXPECT_EQ(animator->TriggerCount("Die"), 1);
    EXPECT_EQ(animator->TriggerCount("Never"), 0);
}

TEST_F(AnimatorTest, ClipRunsOverItsDurationAndEndsExactlyAtOne) {
    std::vector<float> ts;
    // Four steps of 0.025 fill the 0.1 seconds, so t is 0.25, 0.5, 0.75 and 1. The two spare steps
    // show that no call follows the one at 1.
    animator->clips["Jump"] = {0.1f, [&](Transform&, float t) { ts.push_back(t); }};
    animator->SetTrigger("Jump");
    EXPECT_TRUE(animator->IsPlaying());
    runner->Step(6);
    EXPECT_EQ(ts, (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_FALSE(animator->IsPlaying());

    ts.clear();
    animator->SetTrigger("Jump");
    runner->Step(2);
    animator->SetTrigger("Jump");  // restarts from the beginning
    runner->Step();
    EXPECT_EQ(ts, (std::vector<float>{0.25f, 0.5f, 0.25f}));
}

TEST_F(AnimatorTest, SquashAndStretchReturnsToRestOnScaledTime) {
    glm::vec3 rest{0.5f, 0.5f, 0.5f};
    SceneObject* model = CreateObject("model", ball);
    model->transform.SetLocalScale(rest);
    animator->target = &model->transform;
    animator->clips["Jump"] = SquashAndStretchClip(rest, 0.25f, 0.3f);
    animator->SetTrigger("Jump");
    // One step is a tenth of the 0.25 second clip, early enough to catch the squash.
    runner->Step();
    EXPECT_LT(model->transform.LocalScale().y, rest.y);  // squashed first
    EXPECT_GT(model->transform.LocalScale().x, rest.x);

    Time::SetTimeScale(0);
    glm::vec3 held = model->transform.LocalScale();
    runner->Step(20);
    EXPECT_EQ(model->transform.LocalScale(), held);  // paused with the game

    Time::SetTimeScale(1);
    // Twenty steps last 0.5 seconds, twice the clip. The comparison is exact, so the clip has to
    // end on rest itself, not close to it.
    runner->Step(20);
    EXPECT_EQ(model->transform.LocalScale(), rest);
    EXPECT_EQ(ball->transform.LocalScale(), glm::vec3(1));  // only the target moves
}

TEST_F(AnimatorTest, UnscaledClipRunsWhilePaused) {
    int calls = 0;
    animator->unscaledTime = true;
    // Two steps fill 0.05 seconds, so three of the five steps below must add no call.
    animator->clips["Pop"] = {0.05f, [&](Transform&, float) { ++calls; }};
    Time::SetTimeScale(0);
    animator->SetTrigger("Pop");
    runner->Step(5);
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace kel
