// A static body makes one Bullet object of its pieces; contacts and rays
// must still name the piece met, wherever the body or the piece moved.
#include <btBulletDynamicsCommon.h>

#include "tests/physics/PhysicsFixture.h"

namespace kel::testing {
namespace {

class StaticBodyTest : public PhysicsTest {
protected:
    // A ring of sector pieces at the given positions, in that order.
    SceneObject* Ring(std::initializer_list<int> sectors) {
        SceneObject* ring = engine->CreateObject("Ring");
        ring->AddComponent<StaticBody>();
        for (int k : sectors) pieces.push_back(Sector(k, ring));
        return ring;
    }
    int BulletObjects() { return world.Bullet().getNumCollisionObjects(); }

    std::vector<SceneObject*> pieces;
};

TEST_F(StaticBodyTest, IsOneObjectWhateverItHolds) {
    SceneObject* ring = Ring({0, 1, 2, 3, 4, 5});
    Box({0, -0.8f, 0}, {5.2f, 0.3f, 5.2f}, true, ring);  // a trigger stays a volume of its own
    runner->Step();

    EXPECT_EQ(BulletObjects(), 2);
    EXPECT_EQ(ring->GetComponent<StaticBody>()->ColliderCount(), 6u);
    for (SceneObject* p : pieces) EXPECT_EQ(p->GetComponent<Collider>()->AttachedRigidbody(), nullptr);
}

struct PartCase {
    const char* name;
    int sector;  // the ball falls onto
    int piece;   // index in `pieces` it must name
};

class NamesThePart : public StaticBodyTest, public ::testing::WithParamInterface<PartCase> {};

TEST_P(NamesThePart, ContactAndRayNameThePieceUnderTheBall) {
    Ring({4, 0, 7, 1});
    SceneObject* ball = Ball(OverSector(GetParam().sector, 1.0f), 0.2f);
    SceneObject* expected = pieces[GetParam().piece];

    auto hit = Physics::Raycast(OverSector(GetParam().sector, 1.0f), {0, -1, 0});
    runner->RunFor(1);

    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, expected);
    ASSERT_EQ(Events(ball).contacts.size(), 1u);
    EXPECT_EQ(Events(ball).contacts[0].other, expected);
    EXPECT_EQ(Events(expected).contacts.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, NamesThePart,
                         ::testing::Values(PartCase{"FirstPart", 4, 0}, PartCase{"SecondPart", 0, 1},
                                           PartCase{"LastPart", 1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bullet moves the last part into a removed part's place: a part that
// moves afterwards still moves its own shape.
TEST_F(StaticBodyTest, PartsKeepTheirPlacesWhenAnotherGoes) {
    Ring({4, 0, 7, 1});
    runner->Step();
    Destroy(pieces[0]);
    runner->Step();
    pieces[3]->transform.RotateAround({0, 0, 0}, {0, 1, 0}, -90);  // from sector 1 to sector 4
    SceneObject* ball = Ball(OverSector(4, 1.0f), 0.2f);

    runner->RunFor(1);

    ASSERT_EQ(Events(ball).contacts.size(), 1u);
    EXPECT_EQ(Events(ball).contacts[0].other, pieces[3]);
    for (int k : {1, 2, 3}) EXPECT_FALSE(Physics::Raycast(OverSector(k, 1.0f), {0, -1, 0}, 5).has_value()) << k;
    auto hit = Physics::Raycast(OverSector(7, 1.0f), {0, -1, 0}, 5);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, pieces[2]);
}

// A ball falling fast meets the ring through Bullet's sweep ahead of the
// step; that contact too names the piece under the ball, never the ring's
// first part across the tower. The start heights step through one step's
// travel, so some steps begin just above the piece.
class FastOntoARing : public StaticBodyTest, public ::testing::WithParamInterface<int> {};

TEST_P(FastOntoARing, NamesThePieceUnderTheBall) {
    Ring({6, 0});
    world.SetGravity({0, 0, 0});
    constexpr float kSpeed = 30;  // half a unit a step
    float height = 3.0f + 0.0625f * static_cast<float>(GetParam());
    SceneObject* ball = Ball(OverSector(0, height), 0.2f);
    Body(ball).SetVelocity({0, -kSpeed, 0});

    runner->RunFor(0.5f);

    ASSERT_FALSE(Events(ball).contacts.empty());
    for (const Contact& c : Events(ball).contacts) EXPECT_EQ(c.other, pieces[1]);
    EXPECT_TRUE(Events(pieces[0]).contacts.empty());
}

INSTANTIATE_TEST_SUITE_P(StartHeights, FastOntoARing, ::testing::Range(0, 8));

TEST_F(StaticBodyTest, TriggerBelowItStillReportsTheBallPassing) {
    SceneObject* ring = Ring({3});
    SceneObject* volume = Box({0, -0.8f, 0}, {5.2f, 0.3f, 5.2f}, true, ring);
    SceneObject* ball = Ball(OverSector(0, 1.0f), 0.2f);
    ring->transform.SetEulerAngles({0, 30, 0});  // turned with the ring, still under the ball

    runner->RunFor(1);

    EXPECT_TRUE(Events(ball).contacts.empty());
    ASSERT_EQ(Events(ball).triggers.size(), 1u);
    EXPECT_EQ(Events(ball).triggers[0], volume->GetComponent<BoxCollider>());
}

struct ChangeCase {
    const char* name;
    void (*change)(SceneObject* ring, SceneObject* first, HeadlessRunner& runner);
    float turn;     // of the ring afterwards
    int objects;    // in Bullet's world then, the ball's included
    int landsOn;    // index in `pieces`
};

class RingChanged : public StaticBodyTest, public ::testing::WithParamInterface<ChangeCase> {};

// A piece moved out of the ring stands where it is and no longer turns with
// it, and turns with it again once moved back; a ring hidden and shown again
// is one object again and turns as before.
TEST_P(RingChanged, BallLandsWhereThePiecesAreNow) {
    SceneObject* ring = Ring({0, 6});
    runner->Step();
    GetParam().change(ring, pieces[0], *runner);
    runner->Step();
    ring->transform.SetEulerAngles({0, GetParam().turn, 0});
    SceneObject* ball = Ball(OverSector(0, 1.0f), 0.2f);

    runner->RunFor(1);

    EXPECT_EQ(BulletObjects(), GetParam().objects);
    ASSERT_EQ(Events(ball).contacts.size(), 1u);
    EXPECT_EQ(Events(ball).contacts[0].other, pieces[GetParam().landsOn]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RingChanged,
    ::testing::Values(ChangeCase{"PieceMovedOut",
                                 [](SceneObject*, SceneObject* first, HeadlessRunner&) { first->SetParent(nullptr, true); },
                                 90, 3, 0},
                      // Back under the ring at its old local pose, it turns with the ring again.
                      ChangeCase{"PieceMovedOutAndBack",
                                 [](SceneObject* ring, SceneObject* first, HeadlessRunner& runner) {
                                     first->SetParent(nullptr, true);
                                     runner.Step();
                                     first->SetParent(ring, false);
                                 },
                                 180, 2, 1},
                      ChangeCase{"HiddenAndShownAgain",
                                 [](SceneObject* ring, SceneObject*, HeadlessRunner& runner) {
                                     ring->SetActive(false);
                                     runner.Step();
                                     ring->SetActive(true);
                                 },
                                 180, 2, 1}),  // sector 6 comes under the ball
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaticBodyTest, DestroyedRingLeavesNothingBehind) {
    SceneObject* ring = Ring({0, 1, 2});
    Box({0, -0.8f, 0}, {5.2f, 0.3f, 5.2f}, true, ring);
    runner->Step();
    Destroy(ring);
    SceneObject* ball = Ball(OverSector(0, 1.0f), 0.2f);

    runner->RunFor(0.5f);

    EXPECT_EQ(BulletObjects(), 1);  // the ball
    EXPECT_EQ(world.StaticBodyCount(), 0u);
    EXPECT_TRUE(Events(ball).contacts.empty());
    EXPECT_TRUE(Events(ball).triggers.empty());
}

}  // namespace
}  // namespace kel::testing
