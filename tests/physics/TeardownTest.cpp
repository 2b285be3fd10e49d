// Taking bodies and colliders out of the world while the game is paused.
#include "tests/physics/PhysicsFixture.h"

namespace kel::testing {

// A fast fall leaves a predictive contact from the last step. With the time
// scale at 0 no step clears it, so the ball going and then the floor going
// must not read the freed ball through it (caught by the sanitizer build).
TEST_F(PhysicsTest, BallLeavingWhilePausedLeavesNoContactBehind) {
    SceneObject* floor = Box({0, 0, 0}, {10, 1, 10});
    SceneObject* ball = Ball({0, 1.2f, 0}, 0.3f);
    ball->GetComponent<Rigidbody>()->SetVelocity({0, -40, 0});
    runner->Step();

    Time::SetTimeScale(0);
    Destroy(ball);
    runner->Step();
    Destroy(floor);
    runner->Step();
    Time::SetTimeScale(1);
    runner->Step();

    EXPECT_EQ(world.BodyCount(), 0u);
    EXPECT_EQ(world.ColliderCount(), 0u);
}

}  // namespace kel::testing
