// Placement: the Euler convention the piece meshes are built for, parenting
// and turning about a world point.
#include <cmath>

#include "engine/core/Transform.h"
#include "shared/World.h"
#include "tests/core/CoreFixture.h"

namespace kel::testing {
namespace {

// Rotations about the world axes written out by hand, independent of the
// library the transform uses.
glm::vec3 AboutX(glm::vec3 v, float deg) {
    float c = std::cos(glm::radians(deg)), s = std::sin(glm::radians(deg));
    return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}
glm::vec3 AboutY(glm::vec3 v, float deg) {
    float c = std::cos(glm::radians(deg)), s = std::sin(glm::radians(deg));
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
glm::vec3 AboutZ(glm::vec3 v, float deg) {
    float c = std::cos(glm::radians(deg)), s = std::sin(glm::radians(deg));
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Degrees between two rotations. From the chord rather than acos of the dot,
// which turns one unit of rounding in the dot into 0.04 degrees.
float AngleBetween(glm::quat a, glm::quat b) {
    a = glm::normalize(a);
    b = glm::normalize(b);
    if (glm::dot(a, b) < 0) b = -b;  // q and -q are one rotation
    return glm::degrees(2 * std::atan2(glm::length(a - b), glm::length(a + b)));
}

// The graph moves live objects through the current engine.
class TransformTest : public ::testing::Test, public gametest::World {};

TEST_F(TransformTest, EulerMeansZThenXThenYAboutWorldAxes) {
    const glm::vec3 table[] = {{90, 0, 0}, {0, 90, 0}, {0, 0, 90}, {30, 45, 60}, {-20, 170, 300}, {90, 0, 30}};
    for (glm::vec3 e : table) {
        glm::quat q = QuatFromEuler(e);
        for (glm::vec3 v : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(1, 2, 3)})
            ExpectNear(q * v, AboutY(AboutX(AboutZ(v, e.z), e.x), e.y));
    }
}

// Euler (90, 0, 30k) lays a piece modelled in its XY plane flat on the ring,
// its +X edge pointing into sector k.
TEST_F(TransformTest, EulerNinetyZeroThirtyKLaysAPieceFlatInSectorK) {
    for (int k = 0; k < 12; ++k) {
        float a = glm::radians(30.0f * k);
        glm::quat q = QuatFromEuler({90, 0, 30.0f * k});
        ExpectNear(q * glm::vec3(1, 0, 0), {std::cos(a), 0, std::sin(a)});
        ExpectNear(q * glm::vec3(0, 1, 0), {-std::sin(a), 0, std::cos(a)});
        ExpectNear(q * glm::vec3(0, 0, 1), {0, -1, 0});  // the face normal points straight down the axis
    }
}

TEST_F(TransformTest, WorldRotationSetUnderATurnedParentReadsBack) {
    SceneObject ring("Ring");
    ring.transform.SetEulerAngles({0, 137, 0});
    SceneObject* piece = ring.CreateChild("Piece");
    for (int k = 0; k < 12; ++k) {
        piece->transform.SetEulerAngles({90, 0, 30.0f * k});
        EXPECT_LT(AngleBetween(piece->transform.Rotation(), QuatFromEuler({90, 0, 30.0f * k})), 1e-3f) << k;
    }
}

TEST_F(TransformTest, EulerFromQuatRoundTrips) {
    struct Case {
        glm::vec3 euler;
        bool canonical;  // read back as written (x strictly within (-90, 90), angles wrapped to [0, 360))
    };
    const Case table[] = {
        {{0, 0, 0}, true},       {{10, 20, 30}, true},    {{-30, 45, 200}, true},  {{0, 180, 0}, true},
        {{45, 359, 1}, true},    {{-89, 10, 20}, true},   {{89, 250, 120}, true},  {{89.9f, 10, 20}, true},
        {{90, 0, 30}, false},    {{90, 0, 330}, false},   {{-90, 45, 0}, false},   {{270, 0, 0}, false},
        {{180, 30, 60}, false},  {{-89.95f, 0, 70}, false},
    };
    for (const Case& c : table) {
        glm::quat q = QuatFromEuler(c.euler);
        glm::vec3 back = EulerFromQuat(q);
        SCOPED_TRACE(::testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z << " read "
                                          << back.x << "," << back.y << "," << back.z);
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        EXPECT_LT(AngleBetween(QuatFromEuler(back), q), 0.01f);
        if (c.canonical) {
            for (int i = 0; i < 3; ++i) {
                float want = std::fmod(c.euler[i] + 360.0f, 360.0f);
                float diff = std::abs(back[i] - want);
                EXPECT_LT(std::min(diff, 360.0f - diff), 0.01f) << "axis " << i;
            }
        }
    }
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    const glm::vec3 worldPos(4, 0, 1);
    const glm::quat worldRot = QuatFromEuler({30, 10, 0});
    Scene& scene = engine->KeepAliveScene();
    SceneObject* parent = scene.CreateObject("Parent");
    parent->transform.SetPosition({1, 2, 3});
    parent->transform.SetEulerAngles({0, 90, 0});
    parent->transform.SetLocalScale({2, 2, 2});
    SceneObject* child = scene.CreateObject("Child");
    child->transform.SetPosition(worldPos);
    child->transform.SetRotation(worldRot);

    child->SetParent(parent, true);
    EXPECT_EQ(child->Parent(), parent);
    ExpectNear(child->transform.Position(), worldPos);
    EXPECT_LT(AngleBetween(child->transform.Rotation(), worldRot), 1e-3f);
    ExpectNear(child->transform.LossyScale(), {1, 1, 1});
    ExpectNear(child->transform.LocalScale(), {0.5f, 0.5f, 0.5f});

    child->SetParent(nullptr, true);
    EXPECT_EQ(child->GetScene(), &scene);
    ExpectNear(child->transform.Position(), worldPos);
    EXPECT_LT(AngleBetween(child->transform.Rotation(), worldRot), 1e-3f);

    child->transform.SetLocalPosition({1, 0, 0});
    child->SetParent(parent, false);  // local values stay: the world placement follows the parent
    EXPECT_EQ(child->transform.LocalPosition(), glm::vec3(1, 0, 0));
    ExpectNear(child->transform.Position(), glm::vec3(1, 2, 3) + glm::vec3(0, 0, -2));

    child->SetParent(child, true);  // never under itself
    EXPECT_EQ(child->Parent(), parent);
}

// World values are cached: every change above an object that was just read
// must show at its next read.
TEST_F(TransformTest, WorldValuesFollowEveryChangeAboveThem) {
    Scene& scene = engine->KeepAliveScene();
    SceneObject* top = scene.CreateObject("Top");
    SceneObject* middle = top->CreateChild("Middle");
    SceneObject* leaf = middle->CreateChild("Leaf");
    leaf->transform.SetLocalPosition({1, 0, 0});
    ExpectNear(leaf->transform.Position(), {1, 0, 0});
    std::uint32_t seen = leaf->transform.WorldVersion();

    top->transform.SetLocalPosition({0, 5, 0});
    ExpectNear(leaf->transform.Position(), {1, 5, 0});
    EXPECT_NE(leaf->transform.WorldVersion(), seen);

    middle->transform.SetLocalEulerAngles({0, 90, 0});
    ExpectNear(leaf->transform.Position(), {0, 5, -1});
    ExpectNear(glm::vec3(leaf->transform.LocalToWorld()[3]), {0, 5, -1});

    SceneObject* other = scene.CreateObject("Other");
    other->transform.SetLocalScale({3, 3, 3});
    ExpectNear(leaf->transform.LossyScale(), {1, 1, 1});
    middle->SetParent(other, false);  // no local change: only the parent is new
    ExpectNear(leaf->transform.LossyScale(), {3, 3, 3});
    ExpectNear(leaf->transform.Position(), {0, 0, -3});
}

TEST_F(TransformTest, RotateAroundTurnsPositionAndRotationAboutAWorldPoint) {
    SceneObject* ring = engine->KeepAliveScene().CreateObject("Ring");
    ring->transform.SetPosition({0, -3.5f, 0});
    ring->transform.SetEulerAngles({0, 40, 0});
    SceneObject* piece = ring->CreateChild("MovePiece");
    piece->transform.SetPosition({2, -3.5f, 0});
    piece->transform.SetEulerAngles({90, 0, 0});

    glm::vec3 target(1, 0, 0);
    piece->transform.RotateAround(target, {0, 1, 0}, 90);
    ExpectNear(piece->transform.Position(), target + AboutY({1, -3.5f, 0}, 90));
    ExpectNear(piece->transform.Position(), {1, -3.5f, -1});
    EXPECT_LT(AngleBetween(piece->transform.Rotation(), QuatFromEuler({90, 90, 0})), 1e-3f);

    std::uint32_t version = piece->transform.Version();
    ring->transform.RotateAround(ring->transform.Position(), {0, 1, 0}, -15);  // the drag turns the ring in place
    ExpectNear(ring->transform.Position(), {0, -3.5f, 0});
    EXPECT_LT(AngleBetween(ring->transform.Rotation(), QuatFromEuler({0, 25, 0})), 1e-3f);
    EXPECT_EQ(piece->transform.Version(), version) << "children follow without being touched";
    ExpectNear(piece->transform.Position(), ring->transform.Position() + AboutY({1, 0, -1}, -15));
}

// A drag turns a ring in place every frame; under a turned, scaled parent a
// trip through the parent's inverse would move it by a rounding each time.
TEST_F(TransformTest, TurningInPlaceLeavesThePositionExactlyAsItWas) {
    SceneObject* tower = engine->KeepAliveScene().CreateObject("Tower");
    tower->transform.SetPosition({3.3f, -1.1f, 0.7f});
    tower->transform.SetEulerAngles({10, 30, 5});
    tower->transform.SetLocalScale({1.7f, 1.7f, 1.7f});
    SceneObject* ring = tower->CreateChild("Ring");
    ring->transform.SetLocalPosition({0.1f, -2.2f, 0.3f});
    const glm::vec3 local = ring->transform.LocalPosition();
    for (int frame = 0; frame < 600; ++frame) ring->transform.RotateAround(ring->transform.Position(), {0, 1, 0}, 1.5f);
    EXPECT_EQ(ring->transform.LocalPosition(), local);
}

}  // namespace
}  // namespace kel::testing
