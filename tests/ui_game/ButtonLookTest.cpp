// How the buttons answer the finger, and the shop's frame round the ball in use.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/ui/ButtonFeel.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "src/data/TGameData.h"
#include "tests/ui_game/UiGameWorld.h"

namespace uitest {
namespace {

kel::Color FaceColor(kel::SceneObject& button) {
    return button.FindChild("Top")->GetComponent<kel::Image>()->color;
}
float TopDrop(kel::SceneObject& button) { return -button.FindChild("Top")->transform.LocalPosition().y; }

glm::vec2 CentreOf(kel::SceneObject& obj) {
    kel::ui::LayoutAll({static_cast<float>(kel::Screen::Width()), static_cast<float>(kel::Screen::Height())});
    return kel::RectOf(obj)->ScreenRect().Center();
}

class ButtonLook : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.Boot()); }
    UiGameWorld world{Sdk::Desktop};
};

// Held, the face is darker and sunk onto its lip from the frame the finger
// goes down for as long as it stays down; lifted, it is as it was at once. A round menu button (on the panel's
// own button object) and the revive disc (its press taken by the ring
// around it) alike.
TEST_F(ButtonLook, AHeldButtonDarkensAndSinksUntilTheFingerLifts) {
    for (const char* name : {"SoundButton", "RelifeButton"}) {
        SCOPED_TRACE(name);
        if (std::string(name) == "RelifeButton") {
            world.Drag(40);
            world.KillBall();
            world.RunFor(1.0);  // the death's moment, then the panel
        }
        kel::SceneObject* button = kel::FindObject(name);
        ASSERT_NE(button, nullptr);
        if (kel::SceneObject* face = button->FindChild("Face")) button = face;
        const kel::Color rest = FaceColor(*button);
        const glm::vec2 at = CentreOf(*button);
        kel::Input::SetPointer(at, true);
        for (int frame = 0; frame < 3; ++frame) {  // from the frame the finger goes down
            world.Step();
            const kel::Color held = FaceColor(*button);
            EXPECT_NEAR(held.r, rest.r * content::ButtonFeel::kPressedShade, 1e-4f);
            EXPECT_NEAR(held.b, rest.b * content::ButtonFeel::kPressedShade, 1e-4f);
            EXPECT_EQ(held.a, rest.a);
            EXPECT_GT(TopDrop(*button), 4);
        }
        // Off the button before lifting: no press happens, the look comes back.
        kel::Input::SetPointer({2, 2}, true);
        world.Step();
        kel::Input::SetPointer({2, 2}, false);
        world.Step();
        EXPECT_EQ(FaceColor(*button).r, rest.r);
        EXPECT_EQ(TopDrop(*button), 0);
    }
}

// The frame stands round the selected ball's cell only, and moves with the choice.
TEST_F(ButtonLook, TheShopFramesTheBallInUseAndFollowsTheChoice) {
    world.Tap("ShopButton");
    kel::SceneObject* grid = kel::FindObject("grid");
    ASSERT_NE(grid, nullptr);
    auto framed = [&] {
        std::vector<std::string> names;
        for (auto& item : grid->Children())
            if (kel::SceneObject* frame = item->FindChild("InUse"); frame && frame->ActiveInHierarchy())
                names.push_back(item->name);
        return names;
    };
    world.Step();
    EXPECT_EQ(framed(), std::vector<std::string>{"0"});
    kel::SceneObject* second = grid->FindChild("1");
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(TGameData::Instance->TSelectBall(), 0);
    const glm::vec2 at = CentreOf(*second);
    kel::Input::SetPointer(at, true);
    world.Step();
    kel::Input::SetPointer(at, false);
    world.Step();
    ASSERT_EQ(TGameData::Instance->TSelectBall(), 1) << "ball 1 is owned from the start";
    world.Step();  // the choice was made at the frame's end
    EXPECT_EQ(framed(), std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace uitest
