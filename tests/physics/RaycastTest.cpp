/*
 * Casts rays at boxes, a hull piece and a sphere, and checks which collider is met first, how far
 * away and with what normal. The table runs its rays against one fixed scene, a solid box below a
 * trigger box. The single tests cover a parent turned between casts and a collider on a child of
 * the body's object.
 */
#include "tests/physics/PhysicsFixture.h"

namespace kel::testing {
namespace {

struct RayCase {
    const char* name;
    glm::vec3 origin, direction;
    float maxDistance;
    bool hitTriggers;
    const char* hitObject;  // "" for a miss
    // In world units however long direction is: the row with {0, -2, 0} still expects 10 - 3.25 =
    // 6.75.
    float distance;
    glm::vec3 normal;
};

class Ray : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Ray, FindsTheFirstCollider) {
    const RayCase& c = GetParam();
    // No step runs before the cast, so new colliders must be found at once. The tops are at 0.5
    // and 3.25.
    Box({0, 0, 0}, {1, 1, 1});
    Box({0, 3, 0}, {2, 0.5f, 2}, true);

    auto hit = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.hitTriggers);

    // Leaving here also keeps the row with a zero direction away from glm::normalize, which would
    // divide by zero.
    if (std::string(c.hitObject).empty()) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name, c.hitObject);
    EXPECT_EQ(hit->collider, hit->object->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_LT(glm::length(hit->point - (c.origin + glm::normalize(c.direction) * c.distance)), 1e-3f);
    EXPECT_LT(glm::length(hit->normal - c.normal), 1e-3f);
}

constexpr float kEndless = std::numeric_limits<float>::infinity();

// Slanted starts at (-5, -4.5) and meets the face x = -0.5 after 4.5 units along both axes, hence
// 4.5 times the root of 2. TooShort and JustLongEnough put the limit on either side of 9.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ray,
    ::testing::Values(RayCase{"DownSkipsTheTrigger", {0, 10, 0}, {0, -1, 0}, kEndless, false, "Box", 9.5f, {0, 1, 0}},
                      RayCase{"DownHitsTheTriggerWhenAsked", {0, 10, 0}, {0, -2, 0}, kEndless, true, "Trigger", 6.75f, {0, 1, 0}},
                      RayCase{"UpFromBelow", {0.2f, -10, 0.1f}, {0, 1, 0}, kEndless, false, "Box", 9.5f, {0, -1, 0}},
                      RayCase{"Slanted", {-5, 0.5f - 5, 0}, {1, 1, 0}, kEndless, false, "Box", 4.5f * 1.41421356f, {-1, 0, 0}},
                      RayCase{"TooShort", {0, 10, 0}, {0, -1, 0}, 9.0f, false, "", 0, {}},
                      RayCase{"JustLongEnough", {0, 10, 0}, {0, -1, 0}, 9.6f, false, "Box", 9.5f, {0, 1, 0}},
                      RayCase{"PastEverything", {0, 10, 0}, {1, 0, 0}, kEndless, true, "", 0, {}},
                      RayCase{"NoDirection", {0, 10, 0}, {0, 0, 0}, kEndless, true, "", 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RaySeesATurnedRingBeforeAnyStep) {
    SceneObject* ring = engine->CreateObject("Ring");
    SceneObject* piece = Sector(0, ring);
    glm::vec3 above = OverSector(0, 5);
    ASSERT_TRUE(Physics::Raycast(above, {0, -1, 0}).has_value());

    ring->transform.SetEulerAngles({0, 90, 0});

    // The piece spans 30 degrees and is the ring's only one, so a quarter turn empties the old
    // spot.
    EXPECT_FALSE(Physics::Raycast(above, {0, -1, 0}).has_value());
    glm::vec3 turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * above;
    auto hit = Physics::Raycast(turned, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, piece);
    EXPECT_NEAR(hit->point.y, ConvexHullCollider::kHullMargin, 3e-3f);  // Bullet's hull ray is iterative
}

TEST_F(PhysicsTest, RayNamesTheChildColliderOfABody) {
    SceneObject* ball = engine->CreateObject("Ball");
    ball->transform.SetPosition({0, 5, 0});
    ball->AddComponent<Rigidbody>()->useGravity = false;
    SceneObject* shell = engine->CreateObject("Shell", ball);
    shell->transform.SetLocalPosition({2, 0, 0});
    auto* sphere = shell->AddComponent<SphereCollider>();
    runner->Step();

    // The shell's centre is at (2, 5, 0) and its radius 0.5, so the ray meets its underside at
    // 4.5.
    auto hit = Physics::Raycast({2, 0, 0}, {0, 1, 0});

    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, sphere);
    EXPECT_EQ(hit->object, shell);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

}  // namespace
}  // namespace kel::testing
