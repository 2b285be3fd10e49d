/*
 * Drops balls onto boxes and checks which contact and trigger events reach the two sides, how
 * often, and where the ball ends up. A test builds its scene through the fixture, lets the runner
 * step it, then reads what the Recorder on an object has heard. The floors are 1 high and centred
 * at 0, so their top is at 0.5 and a ball rests at 0.5 plus its radius. Destroyed objects go at
 * the end of a frame, so tests that destroy count inside that frame or read the surviving side
 * afterwards.
 */
#include <stdexcept>

#include "engine/core/Log.h"
#include "tests/physics/PhysicsFixture.h"

namespace kel::testing {
namespace {

MATCHER_P(Near, expected, "") { return glm::length(arg - expected) < 0.02f; }

class FallingBall : public PhysicsTest, public ::testing::WithParamInterface<PhysicsTest::Order> {};

TEST_P(FallingBall, LandsWithOneContactBeginOnEachSide) {
    SceneObject* floor = Box({0, 0, 0}, {10, 1, 10});
    SceneObject* ball = Ball({0, 3, 0}, 0.5f, GetParam());

    runner->RunFor(3);

    Recorder& onBall = Events(ball);
    ASSERT_EQ(onBall.contacts.size(), 1u);
    EXPECT_EQ(onBall.contacts[0].other, floor);
    EXPECT_EQ(onBall.contacts[0].otherCollider, floor->GetComponent<BoxCollider>());
    // The normal points at the side that hears the event: up for the ball, down for the floor.
    EXPECT_THAT(onBall.contacts[0].normal, Near(glm::vec3(0, 1, 0)));
    EXPECT_NEAR(onBall.contacts[0].point.y, 0.5f, 1e-3f);  // on the floor's face

    Recorder& onFloor = Events(floor);
    ASSERT_EQ(onFloor.contacts.size(), 1u);
    EXPECT_EQ(onFloor.contacts[0].other, ball);
    EXPECT_EQ(onFloor.contacts[0].otherCollider, ball->GetComponent<SphereCollider>());
    EXPECT_THAT(onFloor.contacts[0].normal, Near(glm::vec3(0, -1, 0)));
    EXPECT_LT(glm::length(glm::vec2(onFloor.contacts[0].point.x, onFloor.contacts[0].point.z)), 1e-3f);

    EXPECT_TRUE(onBall.triggers.empty());
    EXPECT_TRUE(onFloor.triggers.empty());
    EXPECT_NEAR(Y(ball), 1.0f, 0.02f);  // resting, not bouncing: restitution 0
    EXPECT_EQ(ball->GetComponent<SphereCollider>()->AttachedRigidbody(), &Body(ball));
    EXPECT_EQ(floor->GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ComponentOrder, FallingBall,
                         ::testing::Values(PhysicsTest::Order::ColliderFirst, PhysicsTest::Order::BodyFirst,
                                           PhysicsTest::Order::BodyAfterAStep));

// Throws the ball up at the end of the frame of each landing, as the game does.
struct Bouncer : Behaviour {
    // The handler just notes the landing. The throw waits for LateUpdate, after the frame's
    // physics steps, which clears the flag first so that one landing gives one throw.
    bool landed = false;
    void OnContactBegin(const Contact&) override { landed = true; }
    void LateUpdate() override {
        if (!landed) return;
        landed = false;
        GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
    }
};

TEST_F(PhysicsTest, BouncingBallGetsOneContactBeginPerLanding) {
    Box({0, 0, 0}, {10, 1, 10});
    SceneObject* ball = Ball({0, 1.2f, 0});
    ball->AddComponent<Bouncer>();

    runner->RunFor(5);

    // Up at 8 under gravity 20: 0.8 s, 48 frames, between landings.
    const auto& frames = Events(ball).contactFrames;
    // The first drop, from 1.2 to 0.75, takes about 0.2 s and a bounce 0.8 s, so 5 s hold six
    // landings; asking for five leaves some room.
    ASSERT_GE(frames.size(), 5u);
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_NEAR(frames[i] - frames[i - 1], 48, 2) << "landing " << i;
}

// More touching pairs at once than Bullet's pools hold (the world keeps
// room for a few): the rest come from the heap and behave the same.
TEST_F(PhysicsTest, MoreBallsTouchingAtOnceThanThePoolsHoldAllLandAndRest) {
    Box({0, 0, 0}, {40, 1, 40});
    std::vector<SceneObject*> balls;
    // A grid of ten by ten, 2 apart and centred on the floor: ball 37 is at x 5 and z -3. The
    // division i / 10 has to stay a whole-number one to give the row. With a radius of 0.25 the
    // balls do not touch each other.
    for (int i = 0; i < 100; ++i) balls.push_back(Ball({(i % 10) * 2.0f - 9, 1.5f, (i / 10) * 2.0f - 9}));

    runner->RunFor(2);

    for (SceneObject* ball : balls) {
        EXPECT_EQ(Events(ball).contacts.size(), 1u) << ball->transform.Position().x << ", " << ball->transform.Position().z;
        EXPECT_NEAR(ball->transform.Position().y, 0.5f + 0.25f, 0.02f);
    }
}

TEST_F(PhysicsTest, TriggerReportsEntryOnceAndLetsTheBallThrough) {
    SceneObject* floor = Box({0, 0, 0}, {10, 1, 10});
    // The last argument makes the platform a trigger. It spans 1.75 to 2.25, in the ball's way
    // from 4 down to the floor, where the ball comes to rest at 1.
    SceneObject* platform = Box({0, 2, 0}, {4, 0.5f, 4}, true);
    platform->tag = "TowerPlatform";
    SceneObject* ball = Ball({0, 4, 0}, 0.5f);

    runner->RunFor(3);

    Recorder& onBall = Events(ball);
    // One entry, though the ball overlaps the platform for several steps on its way through.
    ASSERT_EQ(onBall.triggers.size(), 1u);
    EXPECT_EQ(onBall.triggers[0], platform->GetComponent<BoxCollider>());
    EXPECT_EQ(onBall.triggers[0]->Object().tag, "TowerPlatform");
    ASSERT_EQ(onBall.contacts.size(), 1u);
    EXPECT_EQ(onBall.contacts[0].other, floor);

    Recorder& onPlatform = Events(platform);
    ASSERT_EQ(onPlatform.triggers.size(), 1u);
    EXPECT_EQ(onPlatform.triggers[0], ball->GetComponent<SphereCollider>());
    EXPECT_TRUE(onPlatform.contacts.empty());
    EXPECT_NEAR(Y(ball), 1.0f, 0.02f);
}

TEST_F(PhysicsTest, CollidersOnChildrenReportToTheirObjectAndTheBodysObject) {
    SceneObject* floor = Box({0, 0, 0}, {10, 1, 10});
    SceneObject* ball = engine->CreateObject("Ball");
    ball->transform.SetPosition({0, 3, 0});
    // The body has no collider on its own object; the two children below supply the shapes.
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<Recorder>();
    SceneObject* shell = engine->CreateObject("Shell", ball);
    shell->AddComponent<SphereCollider>()->radius = 0.5f;
    shell->AddComponent<Recorder>();
    SceneObject* sensor = engine->CreateObject("Sensor", ball);
    auto* sensorCollider = sensor->AddComponent<SphereCollider>();
    // With a radius of 1 the sensor meets the floor when the ball's centre is at 1.5, before the
    // shell does at 1, and it still overlaps the floor at rest.
    sensorCollider->radius = 1.0f;
    sensorCollider->isTrigger = true;
    sensor->AddComponent<Recorder>();

    runner->RunFor(3);

    // The solid shell lands; the wider sensor rides along and reaches the floor first.
    EXPECT_EQ(Events(shell).contacts.size(), 1u);
    EXPECT_TRUE(Events(shell).triggers.empty());
    ASSERT_EQ(Events(sensor).triggers.size(), 1u);
    EXPECT_EQ(Events(sensor).triggers[0], floor->GetComponent<BoxCollider>());
    EXPECT_TRUE(Events(sensor).contacts.empty());

    Recorder& onBody = Events(ball);  // hears both, and never the shell meeting its own sensor
    ASSERT_EQ(onBody.contacts.size(), 1u);
    EXPECT_EQ(onBody.contacts[0].other, floor);
    ASSERT_EQ(onBody.triggers.size(), 1u);
    EXPECT_EQ(onBody.triggers[0], floor->GetComponent<BoxCollider>());

    Recorder& onFloor = Events(floor);
    ASSERT_EQ(onFloor.contacts.size(), 1u);
    // The floor is told of the child that holds the collider, and not of the object with the body.
    EXPECT_EQ(onFloor.contacts[0].other, shell);
    ASSERT_EQ(onFloor.triggers.size(), 1u);
    EXPECT_EQ(onFloor.triggers[0], sensorCollider);
    EXPECT_NEAR(Y(ball), 1.0f, 0.02f);
}

// Destroys its own object on the first contact; sits before the Recorder.
struct SelfDestruct : Behaviour {
    // Destroy leaves the object in place until the frame ends, so its Recorder is still there and
    // has to be passed over when the same contact goes on to it.
    void OnContactBegin(const Contact&) override { Destroy(&Object()); }
};

struct DestroyCase {
    const char* name;
    const char* destroyFirst;  // object destroyed before the frame, or ""
    bool selfDestruct;
    int ballEvents;
    int floorEvents;  // -1: depends on which side Bullet lists first
    bool staticRing = false;  // the ring a static body of its floor
};

class DestroyedEarlierInFrame : public PhysicsTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyedEarlierInFrame, GetsNoEvents) {
    const DestroyCase& c = GetParam();
    SceneObject* ring = engine->CreateObject("Ring");
    if (c.staticRing) ring->AddComponent<StaticBody>();
    SceneObject* floor = Box({0, 0, 0}, {10, 1, 10}, false, ring);
    // Built by hand because Ball adds a Recorder itself, and SelfDestruct has to come before it.
    SceneObject* ball = engine->CreateObject("Ball");
    ball->transform.SetPosition({0, 0.99f, 0});  // already touching: the first step begins the contact
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    ball->AddComponent<Rigidbody>();
    if (c.selfDestruct) ball->AddComponent<SelfDestruct>();
    ball->AddComponent<Recorder>();
    if (std::string(c.destroyFirst) == "Ball") Destroy(ball);
    if (std::string(c.destroyFirst) == "Box") Destroy(floor);
    if (std::string(c.destroyFirst) == "Ring") Destroy(ring);
    // The references hold until the step below ends. After it a destroyed object's Recorder is
    // gone, so the checks use the copied counts.
    Recorder& onBall = Events(ball);
    Recorder& onFloor = Events(floor);
    std::size_t ballCount = 0, floorCount = 0;
    // Count inside the frame: the destroyed objects are gone after it.
    struct Counter : Behaviour {
        // A local struct cannot use the locals of the test around it, so the recorders and the
        // counts come in by pointer.
        Recorder* ball;
        Recorder* floor;
        std::size_t *ballCount, *floorCount;
        // LateUpdate comes after the frame's physics steps and before the destroyed objects are
        // removed.
        void LateUpdate() override {
            *ballCount = ball->contacts.size() + ball->triggers.size();
            *floorCount = floor->contacts.size() + floor->triggers.size();
        }
    };
    auto* counter = engine->CreateObject("Counter")->AddComponent<Counter>();
    counter->ball = &onBall;
    counter->floor = &onFloor;
    counter->ballCount = &ballCount;
    counter->floorCount = &floorCount;

    runner->Step();

    EXPECT_EQ(ballCount, static_cast<std::size_t>(c.ballEvents));
    if (c.floorEvents >= 0) {
        EXPECT_EQ(floorCount, static_cast<std::size_t>(c.floorEvents));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyedEarlierInFrame,
                         ::testing::Values(DestroyCase{"NothingDestroyed", "", false, 1, 1},
                                           DestroyCase{"BallDestroyed", "Ball", false, 0, 0},
                                           DestroyCase{"FloorDestroyed", "Box", false, 0, 0},
                                           DestroyCase{"FloorsParentDestroyed", "Ring", false, 0, 0},
                                           DestroyCase{"NothingDestroyedInAStaticBody", "", false, 1, 1, true},
                                           DestroyCase{"FloorDestroyedInAStaticBody", "Box", false, 0, 0, true},
                                           DestroyCase{"StaticBodyDestroyed", "Ring", false, 0, 0, true},
                                           DestroyCase{"BallDestroysItselfInAnEarlierHandler", "", true, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DuringFrameCase {
    const char* name;
    bool staticRing;       // the floor a part of its ring's static body
    bool destroyTheRing;   // rather than the floor
};

class ObjectDestroyedDuringTheFrame : public PhysicsTest, public ::testing::WithParamInterface<DuringFrameCase> {};

TEST_P(ObjectDestroyedDuringTheFrame, StopsCollidingAtOnce) {
    SceneObject* ring = engine->CreateObject("Ring");
    if (GetParam().staticRing) ring->AddComponent<StaticBody>();
    SceneObject* floor = Box({0, 0, 0}, {10, 1, 10}, false, ring);
    SceneObject* ball = Ball({0, 1.0f, 0}, 0.5f);
    // Lets the ball settle, so the landing is already recorded and resting is its height on the
    // floor.
    runner->RunFor(1);
    float resting = Y(ball);

    Destroy(GetParam().destroyTheRing ? ring : floor);  // takes effect at the end of the next frame...
    // A second runner on the same engine, with a frame of 0.1 s: at 60 steps a second that is six
    // steps in one frame.
    HeadlessRunner slow(*engine, 0.1f);
    slow.Step();  // ...but its six fixed steps already let the ball fall

    // In 0.1 s under gravity 20 the ball drops about 0.1, twice the margin; a floor that held
    // until the frame's end would leave it at rest.
    EXPECT_LT(Y(ball), resting - 0.05f);
    EXPECT_EQ(Events(ball).contacts.size(), 1u);  // only the first landing
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectDestroyedDuringTheFrame,
                         ::testing::Values(DuringFrameCase{"Floor", false, false},
                                           DuringFrameCase{"FloorsParent", false, true},
                                           DuringFrameCase{"FloorInAStaticBody", true, false},
                                           DuringFrameCase{"StaticBody", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ActiveCase {
    const char* name;
    bool reactivate;
    bool lands;
};

class FloorActiveFlag : public PhysicsTest, public ::testing::WithParamInterface<ActiveCase> {};

TEST_P(FloorActiveFlag, DecidesWhetherTheBallLands) {
    SceneObject* floor = Box({0, 0, 0}, {10, 1, 10});
    SceneObject* ball = Ball({0, 3, 0}, 0.5f);
    // Two frames before the switch and two after it let the ball fall less than 0.1 of the 2 it
    // has to go, so the floor can be back well before it arrives.
    runner->Step(2);
    floor->SetActive(false);
    // The count drops at the call, with no step in between, and leaves the ball's own collider.
    EXPECT_EQ(world.ColliderCount(), 1u);
    runner->Step(2);
    if (GetParam().reactivate) floor->SetActive(true);

    runner->RunFor(2);

    EXPECT_EQ(Events(ball).contacts.size(), GetParam().lands ? 1u : 0u);
    if (GetParam().lands) {
        EXPECT_NEAR(Y(ball), 1.0f, 0.02f);
    } else {
        EXPECT_LT(Y(ball), -5.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FloorActiveFlag,
                         ::testing::Values(ActiveCase{"Deactivated", false, false},
                                           ActiveCase{"DeactivatedThenBack", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Thrower : Behaviour {
    void OnContactBegin(const Contact&) override { throw std::runtime_error("boom"); }
};

// The exception must not reach the runner or keep the next component from its event; it turns into
// one line in the log.
TEST_F(PhysicsTest, HandlerThatThrowsCostsAnErrorLineOnly) {
    LogCapture log;
    Box({0, 0, 0}, {10, 1, 10});
    SceneObject* ball = Ball({0, 0.99f, 0}, 0.5f);
    ball->AddComponent<Thrower>();
    ball->AddComponent<Recorder>();  // a second recorder, after the thrower

    runner->Step();

    // Index 0 is the Recorder that Ball added, before the thrower; index 1 is the one added after
    // it, which shows that the event went on.
    EXPECT_EQ(ball->GetComponentsInChildren<Recorder>()[1]->contacts.size(), 1u);
    auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Exception in OnContactBegin of 'Ball': boom");
}

TEST_F(PhysicsTest, RefreshAppliesNewShapeSettings) {
    Box({0, 0, 0}, {10, 1, 10});
    SceneObject* ball = Ball({0, 1.0f, 0}, 0.5f);
    runner->RunFor(1);
    ASSERT_NEAR(Y(ball), 1.0f, 0.02f);

    auto* sphere = ball->GetComponent<SphereCollider>();
    // The rest height goes from 0.5 + 0.5 to 0.5 + 1. The larger sphere starts 0.5 deep in the
    // floor and has to be pushed out of it.
    sphere->radius = 1.0f;
    sphere->Refresh();
    runner->RunFor(1);

    EXPECT_NEAR(Y(ball), 1.5f, 0.02f);
    EXPECT_EQ(Events(ball).contacts.size(), 1u);  // the same pair, still touching
}

}  // namespace
}  // namespace kel::testing
