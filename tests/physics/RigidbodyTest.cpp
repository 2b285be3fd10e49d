/*
 * Puts single bodies into the headless engine and compares where they end up with what locks,
 * gravity, reparenting and sleep should allow. A test builds its scene, lets the runner step, then
 * reads positions, velocities and recorded contacts, so changes made through a transform or a body
 * are judged only after the steps that follow them. Unless a test sets its own, gravity is the
 * fixture's 20 units/s² downwards. The parameterized suites share one body of checks and take the
 * differing setting from a table row.
 */
#include "tests/physics/PhysicsFixture.h"

namespace kel::testing {
namespace {

// staysOnItsLine picks the branch of checks. The free row is the control: it shows that this throw
// and slope do carry an unlocked ball away.
struct LockCase {
    const char* name;
    glm::bvec3 lock;
    bool staysOnItsLine;
};

class PositionLock : public PhysicsTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(PositionLock, KeepsTheBallOnItsVerticalLine) {
    SceneObject* slope = Box({0, 0, 0}, {10, 1, 10});
    slope->transform.SetEulerAngles({20, 0, 30});  // landing on it would push the ball sideways
    SceneObject* ball = Ball({0.5f, 3, -0.3f});
    Body(ball).lockPosition = GetParam().lock;
    // The 3 and -2 sideways must be dropped by the lock, while y stays free: the ball climbs 8² /
    // (2 * 20) = 1.6 before it falls.
    Body(ball).SetVelocity({3, 8, -2});

    runner->RunFor(3);

    glm::vec3 p = ball->transform.Position();
    if (GetParam().staysOnItsLine) {
        // Compared exactly, not nearly: a lock that let the ball drift and then pulled it back
        // would leave a rounding error here.
        EXPECT_EQ(p.x, 0.5f);
        EXPECT_EQ(p.z, -0.3f);
        EXPECT_EQ(Body(ball).Velocity().x, 0.0f);
        EXPECT_EQ(Body(ball).Velocity().z, 0.0f);
        // One contact means the ball landed once and stayed on the slope instead of bouncing or
        // sliding off.
        EXPECT_EQ(Events(ball).contacts.size(), 1u);
    } else {
        // Horizontal distance from the start at (0.5, -0.3), hence the plus sign on z.
        EXPECT_GT(glm::length(glm::vec2(p.x - 0.5f, p.z + 0.3f)), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionLock,
                         ::testing::Values(LockCase{"XAndZLocked", {true, false, true}, true},
                                           LockCase{"Free", {false, false, false}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RotationLockKeepsTheBallUpright) {
    SceneObject* slope = Box({0, 0, 0}, {10, 1, 10});
    slope->transform.SetEulerAngles({0, 0, 25});  // the ball rolls down it...
    SceneObject* ball = Ball({0, 3, 0});
    Body(ball).lockRotation = {true, true, true};  // ...sliding, without turning

    runner->RunFor(2);

    glm::quat r = ball->transform.Rotation();
    // q and -q are the same rotation, so an unturned ball may have w at 1 or at -1.
    EXPECT_NEAR(std::abs(r.w), 1.0f, 1e-5f);
    EXPECT_EQ(Body(ball).AngularVelocity(), glm::vec3(0));
}

// With nothing to land on, a second of constant gravity adds exactly that vector to a body at
// rest, so the expected velocity equals the gravity, or zero when the body ignores it.
struct GravityCase {
    const char* name;
    glm::vec3 gravity;
    bool useGravity;
    glm::vec3 velocityAfterOneSecond;
};

class Gravity : public PhysicsTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(Gravity, AcceleratesBodiesThatUseIt) {
    // Replaces the gravity set by the fixture's constructor. The sideways row shows that direction
    // is taken from the vector and not assumed to be down.
    world.SetGravity(GetParam().gravity);
    EXPECT_EQ(world.Gravity(), GetParam().gravity);
    SceneObject* ball = Ball({0, 0, 0});
    Body(ball).useGravity = GetParam().useGravity;

    runner->RunFor(1);

    EXPECT_LT(glm::length(Body(ball).Velocity() - GetParam().velocityAfterOneSecond), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Gravity,
                         ::testing::Values(GravityCase{"Game", {0, -20, 0}, true, {0, -20, 0}},
                                           GravityCase{"Sideways", {3, 0, 0}, true, {3, 0, 0}},
                                           GravityCase{"Ignored", {0, -20, 0}, false, {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BodyMovedByCodeStartsFromThere) {
    SceneObject* ball = Ball({0, 0, 0});
    Body(ball).useGravity = false;
    Body(ball).SetVelocity({1, 0, 0});
    runner->Step(30);
    // 30 steps at 1 unit/s cover 0.5, as a step is 1/60 s.
    EXPECT_NEAR(ball->transform.Position().x, 0.5f, 1e-3f);

    ball->transform.SetPosition({0, 7, 0});
    runner->Step(30);

    // Again 0.5 and not 1.0: the second half second starts from the new x of 0, and the velocity
    // outlives the move. A body that kept its own old position would undo the y of 7 as well.
    EXPECT_NEAR(ball->transform.Position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(ball->transform.Position().y, 7.0f, 1e-4f);
}

// A collider belongs to the nearest body above it, and that link must follow the hierarchy at run
// time. The same sphere is carried by one body, then by none, then by another.
TEST_F(PhysicsTest, ReparentedColliderChangesItsBody) {
    Box({0, 0, 0}, {10, 1, 10});
    SceneObject* ball = engine->CreateObject("Ball");
    ball->transform.SetPosition({0, 3, 0});
    auto* body = ball->AddComponent<Rigidbody>();
    SceneObject* shell = engine->CreateObject("Shell", ball);
    auto* sphere = shell->AddComponent<SphereCollider>();
    runner->Step(5);
    // Checked first, so that the null after the reparenting is a change and not how things began.
    ASSERT_EQ(sphere->AttachedRigidbody(), body);

    shell->SetParent(nullptr);  // left behind in the air: static from now on
    runner->RunFor(2);

    EXPECT_EQ(sphere->AttachedRigidbody(), nullptr);
    // Five steps of falling cost the shell less than 0.1 of its height of 3, so anything above 2.5
    // means it stopped falling once detached.
    EXPECT_GT(Y(shell), 2.5f);
    EXPECT_LT(Y(ball), -5.0f);  // nothing left to land with

    SceneObject* rock = engine->CreateObject("Rock");
    rock->transform.SetPosition({0, 3, 0});
    auto* rockBody = rock->AddComponent<Rigidbody>();
    shell->SetParent(rock, false);  // now carried: falls with it and lands
    runner->RunFor(2);

    EXPECT_EQ(sphere->AttachedRigidbody(), rockBody);
    // The floor's top is at 0.5, and the sphere's radius adds another 0.5.
    EXPECT_NEAR(Y(shell), 1.0f, 0.02f);
}

// The lambdas capture nothing, which is what lets them convert to this plain function pointer.
struct WakeCase {
    const char* name;
    void (*takeFloorAway)(SceneObject* floor);
};

class SleepingBody : public PhysicsTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(SleepingBody, WakesWhenItsFloorGoes) {
    SceneObject* floor = Box({0, 0, 0}, {4, 1, 4});
    // Placed exactly at rest, floor top 0.5 plus radius 0.5, so it has the whole four seconds to
    // fall asleep.
    SceneObject* ball = Ball({0, 1.0f, 0}, 0.5f);
    runner->RunFor(4);
    // If the ball were still awake it would fall anyway, and the check below would prove nothing
    // about waking.
    ASSERT_TRUE(Body(ball).IsSleeping());

    GetParam().takeFloorAway(floor);
    runner->RunFor(1);

    // A second of free fall covers about 10 units, so -2 leaves wide slack for a late wake-up.
    EXPECT_LT(Y(ball), -2.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SleepingBody,
    ::testing::Values(WakeCase{"Deactivated", [](SceneObject* f) { f->SetActive(false); }},
                      WakeCase{"Destroyed", [](SceneObject* f) { Destroy(f); }},
                      WakeCase{"MovedAway", [](SceneObject* f) { f->transform.SetPosition({10, 0, 0}); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SleepingBodyWakesWhenAColliderMovesIntoIt) {
    Box({0, 0, 0}, {4, 1, 4});
    // Its near face is at 2.5 and the ball ends at 0.5, so it cannot disturb the ball while that
    // falls asleep.
    SceneObject* pusher = Box({3, 1, 0}, {1, 1, 1});
    SceneObject* ball = Ball({0, 1.0f, 0}, 0.5f);
    runner->RunFor(4);
    ASSERT_TRUE(Body(ball).IsSleeping());

    pusher->transform.SetPosition({0.8f, 1, 0});  // 0.2 into the ball
    runner->Step(10);

    EXPECT_FALSE(Body(ball).IsSleeping());
    // The pusher's near face is now at 0.3, so a ball of radius 0.5 is clear of it once its centre
    // reaches -0.2.
    EXPECT_LT(ball->transform.Position().x, -0.15f);  // pushed out
}

TEST_F(PhysicsTest, BodyThatMayNotSleepStaysAwake) {
    Box({0, 0, 0}, {4, 1, 4});
    SceneObject* ball = Ball({0, 1.0f, 0}, 0.5f);
    // The scene and the wait match those in which a ball does fall asleep, so only this flag can
    // keep it awake.
    Body(ball).sleepEnabled = false;

    runner->RunFor(4);

    EXPECT_FALSE(Body(ball).IsSleeping());
}

}  // namespace
}  // namespace kel::testing
