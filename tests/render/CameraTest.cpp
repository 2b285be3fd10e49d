// Which camera is the main one, and where its matrices put the world.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "shared/World.h"

namespace kel {
namespace {

// Checks which camera counts as the main one and where the view and projection matrices place
// known points. ToNdc takes a world point through the view, then the projection, then divides by
// w, so the edges of the picture lie at -1 and 1. The selection test asks for the main camera
// again after each change of tag or active state.
glm::vec3 ToNdc(const Camera& cam, float aspect, glm::vec3 world) {
    glm::vec4 clip = cam.ProjectionMatrix(aspect) * cam.ViewMatrix() * glm::vec4(world, 1);
    return glm::vec3(clip) / clip.w;
}

class CameraMain : public ::testing::Test, public gametest::World {};
using CameraMatrices = CameraMain;

TEST_F(CameraMain, TaggedFirstThenLowestDepthAmongEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* ui = CreateObject("ui")->AddComponent<Camera>();
    ui->depth = 1;
    auto* world = CreateObject("world")->AddComponent<Camera>();
    world->depth = -1;
    EXPECT_EQ(Camera::Main(), world);
    ui->Object().tag = "MainCamera";
    EXPECT_EQ(Camera::Main(), ui);
    // Deactivating the object takes its camera out of the choice despite the tag, so the untagged
    // camera at depth -1 wins again.
    ui->Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), world);
    EXPECT_EQ(Camera::AllByDepth(), (std::vector<Camera*>{world}));
}

TEST_F(CameraMatrices, LooksAlongForwardWithRightToTheRight) {
    auto* cam = CreateObject("cam")->AddComponent<Camera>();
    cam->GetTransform().SetPosition({0, 2, -8});
    glm::vec4 ahead = cam->ViewMatrix() * glm::vec4(0, 2, 0, 1);
    EXPECT_NEAR(ahead.z, -8, 1e-4f);  // in front, GL style
    EXPECT_GT(ToNdc(*cam, 1, {1, 2, 0}).x, 0);
    EXPECT_GT(ToNdc(*cam, 1, {0, 3, 0}).y, 0);

    // Turned a quarter about Y, it looks along +X.
    cam->GetTransform().SetPosition({0, 0, 0});
    cam->GetTransform().SetEulerAngles({0, 90, 0});
    EXPECT_NEAR((cam->ViewMatrix() * glm::vec4(5, 0, 0, 1)).z, -5, 1e-4f);
}

TEST_F(CameraMatrices, OrthographicSizeIsHalfTheViewHeight) {
    auto* cam = CreateObject("cam")->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 9;
    cam->GetTransform().SetPosition({0, 2, -8});
    float aspect = 720.0f / 1280;
    // With size 9 the view reaches 9 units above the camera's y of 2, so y = 11 lies on the top
    // edge. Half the width is 9 * 0.5625 = 5.0625, which lies on the right edge.
    glm::vec3 top = ToNdc(*cam, aspect, {0, 2 + 9, 0});
    glm::vec3 side = ToNdc(*cam, aspect, {9 * aspect, 2, 0});
    EXPECT_NEAR(top.y, 1, 1e-4f);
    EXPECT_NEAR(side.x, 1, 1e-4f);
}

}  // namespace
}  // namespace kel
