// Fitting the camera and the canvases to the screen, once, when they first run.
#include <glm/glm.hpp>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/TiaoCameraScale.h"
#include "src/ui/TiaoUIScaleCanvas.h"
#include "src/ui/TiaoUIscale.h"
#include "tests/presentation/PresentationWorld.h"

namespace presentationtest {
namespace {

// Runs the fitting components on hand-built objects and reads back what they wrote. Each row pairs
// a screen size with the orthographic size and canvas match expected on it. The screen size is set
// first, then one Step lets the components run, and only then are the values compared.
struct Screen {
    int width, height;
    float orthographicSize, match;
};

class ScreenFitTest : public PresentationWorld, public ::testing::WithParamInterface<Screen> {};

TEST_P(ScreenFitTest, OneScreenIsSetApartAndEveryOtherGetsTheCommonSetting) {
    const Screen& s = GetParam();
    kel::Screen::SetSize(s.width, s.height);
    kel::SceneObject* cameraObject = kel::CreateObject("Main Camera");
    auto* camera = cameraObject->AddComponent<kel::Camera>();
    camera->orthographic = true;
    // Starts at 5, and the canvas match below at 0.5: no row expects either value, so a component
    // that never ran fails the test.
    camera->orthographicSize = 5;
    cameraObject->AddComponent<TiaoCameraScale>();
    kel::SceneObject* canvasObject = kel::CreateObject("Canvas");
    canvasObject->AddComponent<kel::Canvas>();
    auto* scaler = canvasObject->AddComponent<kel::CanvasScaler>();
    scaler->matchWidthOrHeight = 0.5f;
    canvasObject->AddComponent<TiaoUIScaleCanvas>();

    Step();
    EXPECT_FLOAT_EQ(camera->orthographicSize, s.orthographicSize);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, s.match);
    EXPECT_EQ(log.Infos().size(), 2u) << "each writes the ratio once";

    // Only the 1125 x 2436 and 2436 x 1125 rows can catch a second fitting: swapped, the first
    // would go from 11 and 0 to 9 and 1, the last the other way. The other rows expect the common
    // setting either way round.
    kel::Screen::SetSize(s.height, s.width);  // turned sideways later: not followed
    Step();
    EXPECT_FLOAT_EQ(camera->orthographicSize, s.orthographicSize);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, s.match);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest,
                         ::testing::Values(Screen{1125, 2436, 11, 0}, Screen{1080, 2340, 9, 1},
                                           Screen{1242, 2688, 9, 1}, Screen{720, 1280, 9, 1},
                                           Screen{2436, 1125, 9, 1}),  // the special phone held sideways
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

using ScreenRatioTest = PresentationWorld;

TEST_F(ScreenRatioTest, TheLoggedRatioOfA720By1280ScreenIs0_5625) {
    kel::Screen::SetSize(720, 1280);
    kel::CreateObject("Cam")->AddComponent<kel::Camera>()->Object().AddComponent<TiaoCameraScale>();
    Step();
    // 720 / 1280 is 0.5625, width over height. The whole log is compared, so a second line would
    // fail too.
    EXPECT_EQ(log.Infos(), (std::vector<std::string>{"0.5625"}));
}

using UIscaleTest = PresentationWorld;

TEST_F(UIscaleTest, AStretchedRectLosesItsMarginsAtItsFirstRun) {
    kel::SceneObject* parent = kel::CreateObject("Panel");
    parent->AddComponent<kel::RectTransform>()->Stretch();
    kel::SceneObject* child = parent->CreateChild("Window");
    auto* rect = child->AddComponent<kel::RectTransform>();
    rect->SetAnchorMin({0.1f, 0.2f});
    rect->SetAnchorMax({0.9f, 0.8f});
    rect->SetOffsetMin({12, 30});
    rect->SetOffsetMax({-25, -40});
    child->AddComponent<TiaoUIscale>();
    // Adding the component must leave the margins alone until the Step below. This also shows that
    // the offsets were not zero to begin with.
    EXPECT_NE(rect->OffsetMin(), glm::vec2(0));
    Step();
    EXPECT_EQ(rect->OffsetMin(), glm::vec2(0));
    EXPECT_EQ(rect->OffsetMax(), glm::vec2(0));
    EXPECT_EQ(rect->AnchorMin(), glm::vec2(0.1f, 0.2f));  // the anchors stay
}

}  // namespace
}  // namespace presentationtest
