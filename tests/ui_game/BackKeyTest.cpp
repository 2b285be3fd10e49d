// Back (a phone's Back, Escape on a desktop) on each screen: it closes what
// is open (the settings first, as they lie over all), is Home once the
// game-over panel offers it, leaves the game from the start screen, and does
// nothing while a run can still go on.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Instance.h"
#include "engine/ui/Input.h"
#include "src/push/XPush.h"
#include "src/ui/TUIShop.h"
#include "tests/ui_game/UiGameWorld.h"

namespace uitest {
namespace {

class BackKey : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.Boot()); }
    void Back() {
        kel::Input::PressBack();
        world.Step();
    }
    bool Quits() const { return world.engine->QuitRequested(); }

    UiGameWorld world{Sdk::Desktop};
};

TEST_F(BackKey, OnTheStartScreenItLeavesTheGame) {
    Back();
    EXPECT_TRUE(Quits());
}

TEST_F(BackKey, ItClosesTheShopAndThenLeaves) {
    world.Tap("ShopButton");
    ASSERT_TRUE(UiGameWorld::Shown("ShopPanel"));
    Back();
    EXPECT_FALSE(UiGameWorld::Shown("ShopPanel"));
    EXPECT_TRUE(UIManager::Instance->ShopPanel->lst.empty()) << "closed as its own back button closes it";
    EXPECT_FALSE(Quits());
    Back();
    EXPECT_TRUE(Quits());
}

// The settings lie over every screen, the menu row too: Back closes them
// first, from the start screen and over a game-over panel that offers home.
TEST_F(BackKey, ItClosesTheSettingsFirst) {
    // Looked up each time: going home builds the screens anew.
    auto settings = [] { return UIManager::Instance->Object().FindChild("ComfortPanel"); };
    ASSERT_NE(settings(), nullptr);
    settings()->SetActive(true);
    Back();
    EXPECT_FALSE(settings()->ActiveSelf());
    EXPECT_FALSE(Quits());

    TGameData::Instance->RelifeCount = 1;  // no offer: the game-over panel offers home at once
    world.Drag(40);
    world.KillBall();
    ASSERT_TRUE(UiGameWorld::Shown("HomeButton"));
    settings()->SetActive(true);
    Back();
    EXPECT_TRUE(UiGameWorld::Shown("HomeButton")) << "still over, not home";
    EXPECT_EQ(TGameData::Instance->RelifeCount, 1);
    EXPECT_FALSE(settings()->ActiveSelf());
}

TEST_F(BackKey, ItClosesThePromotion) {
    XPush* push = kel::InstanceOf<XPush>();
    ASSERT_NE(push, nullptr);
    ASSERT_NE(push->pushgo, nullptr);
    push->pushgo->SetActive(true);
    Back();
    EXPECT_FALSE(push->pushgo->ActiveSelf());
    EXPECT_FALSE(Quits());
}

// During play, a revive offer and a level-up a stray press changes nothing.
TEST_F(BackKey, WhileARunCanGoOnItDoesNothing) {
    world.Drag(40);
    Back();
    EXPECT_FALSE(Quits());
    EXPECT_FALSE(TiaoTiaoGameManager::IsGameOver);
    EXPECT_FALSE(UiGameWorld::Shown("StartPanel"));

    world.KillBall();
    ASSERT_TRUE(UiGameWorld::Shown("RelifeButton"));
    Back();
    EXPECT_FALSE(Quits());
    EXPECT_TRUE(UiGameWorld::Shown("RelifeButton")) << "the offer stands";
    EXPECT_FALSE(UiGameWorld::Shown("HomeButton"));
    EXPECT_TRUE(world.GameOverPanel().cutdown);

    world.Tap("RelifeButton");
    world.RunFor(3.5);  // the video pays, the run goes on
    ASSERT_FALSE(TiaoTiaoGameManager::IsGameOver);
    TiaoTiaoGameManager::Instance->LevelUp();
    world.Step();
    ASSERT_TRUE(UiGameWorld::Shown("LevelUpPanel"));
    Back();
    EXPECT_FALSE(Quits());
    EXPECT_TRUE(UiGameWorld::Shown("LevelUpPanel"));
}

TEST_F(BackKey, OnceTheGameOverPanelShowsHomeItIsHome) {
    TGameData::Instance->RelifeCount = 1;  // no offer: home at once
    world.Drag(40);
    world.KillBall();
    ASSERT_TRUE(UiGameWorld::Shown("HomeButton"));
    Back();
    EXPECT_FALSE(Quits());
    EXPECT_EQ(TGameData::Instance->RelifeCount, 0) << "as the home button does";
    ASSERT_TRUE(world.WaitForTower());
    EXPECT_TRUE(UiGameWorld::Shown("StartPanel"));
    EXPECT_FALSE(UiGameWorld::Shown("GameOverPanel"));
    Back();
    EXPECT_TRUE(Quits()) << "and from home, out";
}

// Two presses in one frame are two presses, one frame each.
TEST_F(BackKey, EachPressIsSeenOnce) {
    world.Tap("ShopButton");
    kel::Input::PressBack();
    kel::Input::PressBack();
    world.Step();
    EXPECT_FALSE(UiGameWorld::Shown("ShopPanel"));
    EXPECT_FALSE(Quits());
    world.Step();
    EXPECT_TRUE(Quits());
    world.Step();
    EXPECT_FALSE(kel::Input::BackPressedThisFrame());
}

}  // namespace
}  // namespace uitest
