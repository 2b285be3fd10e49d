// What the open shop draws: its models over the interface, each over its item.
#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/draw/FrameCollector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/shop/ShopWorld.h"

namespace shoptest {
namespace {

using ShopDrawingTest = ShopWorld;

constexpr glm::vec2 kScreen{720, 1280};

// Where a world point shows on screen through `camera` (pixels, top-left origin).
glm::vec2 OnScreen(const kel::Camera& camera, glm::vec3 world) {
    glm::vec4 clip = camera.ProjectionMatrix(kScreen.x / kScreen.y) * camera.ViewMatrix() * glm::vec4(world, 1);
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x + 1) * 0.5f * kScreen.x, (1 - ndc.y) * 0.5f * kScreen.y};
}

TEST_F(ShopDrawingTest, TheInterfaceCameraDrawsTheModelsOverTheCanvasAndTheTowerCameraSkipsThem) {
    Boot();
    OpenShop();
    Step(2);
    kel::FrameDrawList frame = kel::CollectFrame(kScreen);
    ASSERT_EQ(frame.cameras.size(), 2u);
    const kel::CameraPass& tower = frame.cameras[0];
    const kel::CameraPass& interface = frame.cameras[1];
    EXPECT_EQ(interface.clearFlags, kel::Camera::ClearFlags::DepthOnly);
    EXPECT_EQ(interface.opaque.size(), 12u);  // one model per item
    EXPECT_EQ(interface.canvases.size(), 1u) << "the tower's interface sits in this camera's view";
    EXPECT_TRUE(frame.overlayCanvases.size() >= 1u) << "the SDK's views stay on top of it";
    // The tower camera draws the ball in play, never the shop's copies.
    int balls = 0;
    for (const kel::MeshDraw& draw : tower.opaque) balls += draw.mesh->name.rfind("ball", 0) == 0;
    EXPECT_EQ(balls, 1);
}

TEST_F(ShopDrawingTest, EveryModelShowsInsideItsItemAndInFrontOfTheCanvasPlane) {
    Boot();
    OpenShop();
    Step(2);
    kel::SceneObject* cameraObject = kel::FindObject("InterfaceCamera");
    ASSERT_NE(cameraObject, nullptr);
    auto* camera = cameraObject->GetComponent<kel::Camera>();
    auto* canvas = UIManager::Instance->Object().GetComponent<kel::Canvas>();
    for (int id = 0; id < 12; ++id) {
        SCOPED_TRACE(id);
        kel::Rect cell = kel::RectOf(*Item(id))->ScreenRect();
        kel::SceneObject* holder = Item(id)->FindChild("Item");
        glm::vec2 at = OnScreen(*camera, holder->transform.Position());
        EXPECT_TRUE(cell.Contains(at)) << at.x << ", " << at.y << " outside its item";
        float depth = glm::dot(holder->transform.Position() - camera->GetTransform().Position(),
                               camera->GetTransform().Forward());
        EXPECT_GT(depth, camera->nearClip);
        EXPECT_LT(depth, canvas->planeDistance);
        // Every model, whatever its shop scale, comes out the same size on screen.
        glm::vec3 world = ModelOf(id)->transform.LossyScale();
        EXPECT_NEAR(world.x, holder->transform.LossyScale().x * TUIShop::ModelScale(id), 1e-4f);
    }
}

}  // namespace
}  // namespace shoptest
