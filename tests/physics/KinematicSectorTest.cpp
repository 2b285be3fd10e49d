// Pieces are kinematic hulls that follow their transforms, so turning a ring
// (or a piece) carries the collider with it, whether each piece is an object
// of its own or the ring a static body of them all.
#include <functional>
#include <tuple>

#include "tests/physics/PhysicsFixture.h"

namespace kel::testing {
namespace {

struct TurnCase {
    const char* name;
    std::function<void(SceneObject* ring, SceneObject* piece)> change;
    bool lands;
};

class TurnedSector : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<TurnCase, bool>> {};

TEST_P(TurnedSector, CarriesItsCollider) {
    const auto& [turn, staticBody] = GetParam();
    SceneObject* ring = engine->CreateObject("Ring");
    if (staticBody) ring->AddComponent<StaticBody>();
    Sector(6, ring);  // across the tower, so the piece below is not the ring's only part
    SceneObject* piece = Sector(0, ring);  // from +X toward +Z
    SceneObject* ball = Ball(OverSector(0, 2), 0.2f);

    runner->Step(5);  // the ball is on its way down
    turn.change(ring, piece);
    runner->RunFor(2);

    if (turn.lands) {
        ASSERT_EQ(Events(ball).contacts.size(), 1u);
        EXPECT_EQ(Events(ball).contacts[0].other, piece);
        EXPECT_NEAR(Y(ball), 0.2f + ConvexHullCollider::kHullMargin, 0.02f);
    } else {
        EXPECT_TRUE(Events(ball).contacts.empty());
        EXPECT_LT(Y(ball), -5.0f);
    }
}

void TurnRing(SceneObject* ring, float degrees) { ring->transform.SetEulerAngles({0, degrees, 0}); }

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnedSector,
    ::testing::Combine(::testing::Values(
        TurnCase{"Untouched", [](SceneObject*, SceneObject*) {}, true},
        TurnCase{"RingTurnedAway", [](SceneObject* ring, SceneObject*) { TurnRing(ring, 90); }, false},
        TurnCase{"RingTurnedByLessThanTheSector", [](SceneObject* ring, SceneObject*) { TurnRing(ring, -10); }, true},
        TurnCase{"RingTurnedFullCircle", [](SceneObject* ring, SceneObject*) { TurnRing(ring, 360); }, true},
        TurnCase{"PieceTurnedAwayAboutTheTower",
                 [](SceneObject*, SceneObject* piece) { piece->transform.RotateAround({0, 0, 0}, {0, 1, 0}, 90); },
                 false},
        TurnCase{"RingShrunk", [](SceneObject* ring, SceneObject*) { ring->transform.SetLocalScale(glm::vec3(0.5f)); },
                 false}), ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "InAStaticBody" : "");
    });

TEST_F(PhysicsTest, SectorTurnedAwayAndBackIsThereAgain) {
    SceneObject* ring = engine->CreateObject("Ring");
    Sector(0, ring);
    SceneObject* ball = Ball(OverSector(0, 2), 0.2f);

    TurnRing(ring, 90);
    runner->Step(3);
    TurnRing(ring, 0);
    runner->RunFor(2);

    EXPECT_EQ(Events(ball).contacts.size(), 1u);
    EXPECT_GT(Y(ball), 0.0f);
}

}  // namespace
}  // namespace kel::testing
