// A fast ball must never pass through a thin piece, nor past a thin trigger unseen.
#include "tests/physics/PhysicsFixture.h"

namespace kel::testing {
namespace {

struct DropCase {
    const char* name;
    float height;     // of the ball's centre above the slab's top
    float downSpeed;  // at the start
    float radius;
};

class FastDrop : public PhysicsTest, public ::testing::WithParamInterface<DropCase> {};

// A 0.25-thick convex slab, top face at y = 0.
SceneObject* Slab(Engine& engine) {
    SceneObject* slab = engine.CreateObject("Slab");
    std::vector<glm::vec3> corners;
    for (float x : {-2.0f, 2.0f})
        for (float y : {-0.25f, 0.0f})
            for (float z : {-2.0f, 2.0f}) corners.emplace_back(x, y, z);
    slab->AddComponent<ConvexHullCollider>()->points = corners;
    return slab;
}

TEST_P(FastDrop, LandsOnAThinSlab) {
    const DropCase& c = GetParam();
    SceneObject* slab = Slab(*engine);
    SceneObject* ball = Ball({0.3f, c.height, -0.2f}, c.radius);
    Body(ball).SetVelocity({0, -c.downSpeed, 0});

    runner->RunFor(4);

    ASSERT_EQ(Events(ball).contacts.size(), 1u);
    EXPECT_EQ(Events(ball).contacts[0].other, slab);
    EXPECT_NEAR(Y(ball), c.radius + ConvexHullCollider::kHullMargin, 0.03f);
}

using FastPass = FastDrop;

TEST_P(FastPass, ReportsAThinTriggerOnTheWay) {
    const DropCase& c = GetParam();
    SceneObject* platform = Box({0, -0.025f, 0}, {4, 0.05f, 4}, true);
    SceneObject* ball = Ball({0.3f, c.height, -0.2f}, c.radius);
    Body(ball).SetVelocity({0, -c.downSpeed, 0});

    runner->RunFor(4);

    ASSERT_LT(Y(ball), -10.0f);
    ASSERT_EQ(Events(ball).triggers.size(), 1u);
    EXPECT_EQ(Events(ball).triggers[0], platform->GetComponent<BoxCollider>());
    EXPECT_EQ(Events(platform).triggers.size(), 1u);
    EXPECT_TRUE(Events(ball).contacts.empty());
}

// Falling from 60 under gravity 20 reaches sqrt(2 * 20 * 60) ~ 49 units/s.
const auto kSpeeds = ::testing::Values(DropCase{"DroppedFrom60", 60, 0, 0.25f},
                                       DropCase{"DroppedFrom60SmallBall", 60, 0, 0.1f},
                                       DropCase{"Bounce8", 3, 8, 0.25f},
                                       DropCase{"Fall20", 3, 20, 0.25f},
                                       DropCase{"WholeLevel47", 3, 47.3f, 0.25f},
                                       DropCase{"Fall80", 5, 80, 0.25f},
                                       DropCase{"Fall150", 8, 150, 0.2f});
const auto kCaseName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Speeds, FastDrop, kSpeeds, kCaseName);
INSTANTIATE_TEST_SUITE_P(Speeds, FastPass, kSpeeds, kCaseName);

// A trigger that comes into a fast ball's way in the very step the ball
// crosses it, as a ring built or turned under a falling ball does, is met.
struct ArrivalCase {
    const char* name;
    bool madeThen;  // made then; otherwise moved there from far aside
};

class TriggerArriving : public PhysicsTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(TriggerArriving, InTheStepTheBallCrossesItIsMet) {
    // 60 units/s: a unit a step, and the ball is 0.5 across, so no placement
    // of it overlaps the thin trigger at y = 0 that it crosses in the third step.
    SceneObject* ball = Ball({0.3f, 2.5f, -0.2f}, 0.25f);
    Body(ball).SetVelocity({0, -60, 0});
    SceneObject* platform = GetParam().madeThen ? nullptr : Box({30, 0, 0}, {4, 0.05f, 4}, true);
    runner->Step();
    runner->Step();
    ASSERT_GT(Y(ball), 0.3f);
    if (platform) platform->transform.SetPosition({0, 0, 0});
    else platform = Box({0, 0, 0}, {4, 0.05f, 4}, true);
    runner->Step();

    ASSERT_LT(Y(ball), -0.3f);
    ASSERT_EQ(Events(ball).triggers.size(), 1u);
    EXPECT_EQ(Events(ball).triggers[0], platform->GetComponent<BoxCollider>());
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerArriving,
                         ::testing::Values(ArrivalCase{"Made", true}, ArrivalCase{"MovedIn", false}), kCaseName);

TEST_F(PhysicsTest, FastBallLandsOnALaidSectorPiece) {
    SceneObject* piece = Sector(4);
    SceneObject* ball = Ball(OverSector(4, 60), 0.25f);

    runner->RunFor(4);

    ASSERT_EQ(Events(ball).contacts.size(), 1u);
    EXPECT_EQ(Events(ball).contacts[0].other, piece);
    EXPECT_GT(Y(ball), 0.0f);
}

}  // namespace
}  // namespace kel::testing
