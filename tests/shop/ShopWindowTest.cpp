// The open shop drawn by the GL renderer: every ball model shows over its
// item, which a model drawn under the interface would not.
#include <cmath>

#include <glm/glm.hpp>

#include "engine/app/WindowedRunner.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "shared/TestWindow.h"
#include "tests/shop/ShopWorld.h"

namespace shoptest {
namespace {

class ShopWindowTest : public ShopWorld {
protected:
    void SetUp() override {
        window = gametest::OpenTestWindow(*engine);
        ASSERT_TRUE(window->Ok()) << window->Error();
    }
    void TearDown() override { window.reset(); }

    std::unique_ptr<kel::WindowedRunner> window;
};

glm::vec2 OnScreen(const kel::Camera& camera, glm::vec3 world, glm::vec2 screen) {
    glm::vec4 clip = camera.ProjectionMatrix(screen.x / screen.y) * camera.ViewMatrix() * glm::vec4(world, 1);
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x + 1) * 0.5f * screen.x, (1 - ndc.y) * 0.5f * screen.y};
}

float Difference(kel::Color a, kel::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The share of pixels in a square around `centre` that are not the face colour.
float Covered(const kel::Texture& frame, glm::vec2 centre, float half, kel::Color face) {
    int differ = 0, all = 0;
    for (int y = static_cast<int>(centre.y - half); y <= static_cast<int>(centre.y + half); ++y)
        for (int x = static_cast<int>(centre.x - half); x <= static_cast<int>(centre.x + half); ++x, ++all)
            differ += Difference(frame.GetPixel(x, y), face) > 0.15f;
    return all ? static_cast<float>(differ) / static_cast<float>(all) : 0.0f;
}

TEST_F(ShopWindowTest, EveryModelShowsOverItsItem) {
    Boot();
    OpenShop();
    window->Run(3);
    kel::Texture frame = window->LastFrame();
    ASSERT_GT(frame.width, 0);
    glm::vec2 screen(window->DrawableSize());
    auto* camera = kel::FindObject("InterfaceCamera")->GetComponent<kel::Camera>();
    for (int id = 0; id < 12; ++id) {
        SCOPED_TRACE(id);
        kel::Rect cell = kel::RectOf(*Item(id))->ScreenRect();
        glm::vec2 model = OnScreen(*camera, Item(id)->FindChild("Item")->transform.Position(), screen);
        kel::Color face = frame.GetPixel(static_cast<int>(cell.x + 6), static_cast<int>(cell.y + 6));
        // A donut's middle is its hole: judge the square around the middle, not one pixel.
        EXPECT_GT(Covered(frame, model, cell.height * 0.15f, face), 0.4f)
            << "the item's face shows where its model should be";
    }
}

}  // namespace
}  // namespace shoptest
