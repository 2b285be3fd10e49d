// The panels a player sees through whole games, and the menu buttons.
#include <gtest/gtest.h>

#include "content/common/Comfort.h"

#include "engine/platform/PrefStore.h"
#include "engine/ui/Text.h"
#include "src/data/TGameData.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "src/localization/TiaoLocalizationManager.h"
#include "src/localization/TiaoLocalizationText.h"
#include "src/ui/TUIGameIn.h"
#include "src/ui/UIManager.h"
#include "tests/ui_game/UiGameWorld.h"

namespace uitest {
namespace {

// Plays whole games through taps, drags and deaths and compares the set of visible panels at each
// stop with a named expected state. Five flags are read in one go and compared as a whole, so a
// panel left open by mistake fails the test as surely as one that is missing. The menu tests then
// press single buttons and look at stored settings, the SDK spy or the log. The fixture does not
// boot the world: a test that needs a stored value writes it first and calls Boot afterwards,
// since the game reads it while loading.
struct Panels {
    bool start, buttons, inGame, gameOver, levelUp;
    friend bool operator==(const Panels&, const Panels&) = default;
};

// The test library finds this by the argument's namespace and prints named flags when a comparison
// fails, in place of raw bytes.
std::ostream& operator<<(std::ostream& os, const Panels& p) {
    return os << "start " << p.start << ", buttons " << p.buttons << ", in-game " << p.inGame << ", game over "
              << p.gameOver << ", level-up " << p.levelUp;
}

// The values go in by position, and as all of them are bools a swapped pair would still compile,
// so keep the order of the fields.
Panels Seen() {
    return {UiGameWorld::Shown("StartPanel"), UiGameWorld::Shown("ButtonsPanel"), UiGameWorld::Shown("InGamePanel"),
            UiGameWorld::Shown("GameOverPanel"), UiGameWorld::Shown("LevelUpPanel")};
}

// In field order: start, buttons, in-game, game over, level-up. The in-game panel stays up in all
// three states; the first drag hides the start panel and the buttons, and a death brings the
// buttons back under the game-over panel.
constexpr Panels kAtLoad{true, true, true, false, false};
constexpr Panels kPlaying{false, false, true, false, false};
constexpr Panels kGameOver{false, true, true, true, false};

class PanelFlow : public ::testing::Test {
protected:
    UiGameWorld world{Sdk::Desktop};
};

TEST_F(PanelFlow, StartDragGameOverReviveGameOverHome) {
    ASSERT_TRUE(world.Boot());
    EXPECT_EQ(Seen(), kAtLoad);
    // The shop is not one of the five flags, so it is checked by itself.
    EXPECT_FALSE(UiGameWorld::Shown("ShopPanel"));

    // The first drag is what starts the game, and the start is counted then, not at load.
    world.Drag(40);
    EXPECT_EQ(Seen(), kPlaying);
    EXPECT_EQ(TGameData::Instance->TStartCount(), 1);

    world.KillBall();
    EXPECT_EQ(Seen(), kGameOver);
    EXPECT_TRUE(UiGameWorld::Shown("RelifeButton"));
    EXPECT_FALSE(UiGameWorld::Shown("HomeButton"));
    EXPECT_EQ(kel::Time::TimeScale(), 0);

    world.Tap("RelifeButton");
    // The desktop SDK's video runs 3 s of unscaled time, then its "1" arrives as a message.
    world.RunFor(3.5);
    EXPECT_EQ(Seen(), kPlaying);
    EXPECT_FALSE(TiaoTiaoGameManager::IsGameOver);
    // The death had stopped time, so the revive has to set the scale back to 1 or the ball would
    // hang still.
    EXPECT_EQ(kel::Time::TimeScale(), 1);
    EXPECT_EQ(TGameData::Instance->RelifeCount, 1);
    EXPECT_EQ(world.Interstitials(), 0);

    world.KillBall();
    EXPECT_EQ(Seen(), kGameOver);
    EXPECT_FALSE(UiGameWorld::Shown("RelifeButton"));
    EXPECT_TRUE(UiGameWorld::Shown("HomeButton"));
    EXPECT_EQ(world.Interstitials(), 1);
    // Long past the first offer's five seconds: nothing left of it asks for a second interstitial.
    world.RunFor(6);
    EXPECT_EQ(world.Interstitials(), 1);

    world.Tap("HomeButton");
    // The reload replaces the scene's objects, so the new tower has to stand before the manager
    // and the panels are looked at.
    ASSERT_TRUE(world.WaitForTower());
    EXPECT_NE(UIManager::Instance, nullptr);
    EXPECT_EQ(Seen(), kAtLoad) << "the reloaded scene starts over";
    EXPECT_EQ(TGameData::Instance->RelifeCount, 0);
}

TEST_F(PanelFlow, InGamePanelShowsTheBestScoreAtLoad) {
    // Stored before Boot, because the label is filled from the saved best as the scene loads.
    kel::Prefs::SetInt("tScoreBest", 37);
    ASSERT_TRUE(world.Boot());
    EXPECT_EQ(UIManager::Instance->InGamePanel->txtScore->text, "37");
}

TEST_F(PanelFlow, SoundButtonTwiceRestoresFlagAndIcons) {
    ASSERT_TRUE(world.Boot());
    auto icons = [] { return std::pair(UiGameWorld::Shown("soundOn"), UiGameWorld::Shown("soundOff")); };
    // The fallback of -1 tells a missing key from a stored 0, so this also shows that the flag is
    // written by the time the game is up.
    ASSERT_EQ(kel::Prefs::GetInt("sound", -1), 1);
    EXPECT_EQ(icons(), std::pair(true, false));

    world.Tap("SoundButton");
    EXPECT_EQ(kel::Prefs::GetInt("sound", -1), 0);
    EXPECT_EQ(icons(), std::pair(false, true));

    world.Tap("SoundButton");
    EXPECT_EQ(kel::Prefs::GetInt("sound", -1), 1);
    EXPECT_EQ(icons(), std::pair(true, false));
}

// Held, the sound switch opens the settings instead of switching the sound;
// each row there flips its stored setting, and back closes the panel.
TEST_F(PanelFlow, HoldingTheSoundSwitchOpensTheSettings) {
    ASSERT_TRUE(world.Boot());
    kel::SceneObject* sound = kel::FindObject("SoundButton");
    ASSERT_NE(sound, nullptr);
    // Tap would lift the finger after one frame, so the press is made by hand. The layout has to
    // be worked out first, or the button's rectangle might not yet be its place on the screen.
    kel::ui::LayoutAll({static_cast<float>(kel::Screen::Width()), static_cast<float>(kel::Screen::Height())});
    glm::vec2 at = kel::RectOf(*sound)->ScreenRect().Center();
    kel::Input::SetPointer(at, true);
    // The pointer stays down through both runs, 0.4 s and then 0.8 s in all, so the hold has to
    // take effect somewhere between the two.
    world.runner->RunFor(0.4);
    EXPECT_FALSE(UiGameWorld::Shown("ComfortPanel")) << "not yet: a slow tap is a tap";
    world.runner->RunFor(0.4);
    EXPECT_TRUE(UiGameWorld::Shown("ComfortPanel"));
    kel::Input::SetPointer(at, false);
    world.Step();
    EXPECT_EQ(kel::Prefs::GetInt("sound", -1), 1) << "letting go after a hold is no tap";

    EXPECT_TRUE(UiGameWorld::Shown("Off"));
    world.Tap("LessMotionButton");
    EXPECT_EQ(kel::Prefs::GetInt("comfortReducedMotion", -1), 1);
    // The live answer is checked beside the stored one: the switch has to work at once, not after
    // the next start.
    EXPECT_TRUE(content::comfort::ReducedMotion());
    world.Tap("HighContrastButton");
    EXPECT_EQ(kel::Prefs::GetInt("comfortHighContrast", -1), 1);
    // A second press on each row turns its setting off again, which shows that the rows toggle and
    // do not just switch on.
    world.Tap("LessMotionButton");
    EXPECT_EQ(kel::Prefs::GetInt("comfortReducedMotion", -1), 0);
    world.Tap("HighContrastButton");
    world.Tap("ComfortBack");
    EXPECT_FALSE(UiGameWorld::Shown("ComfortPanel"));
    // The sound was still on after the hold, so one plain tap takes it from 1 to 0.
    world.Tap("SoundButton");
    EXPECT_EQ(kel::Prefs::GetInt("sound", -1), 0) << "a tap switches the sound again";
}

TEST_F(PanelFlow, SoundIconFollowsAStoredOff) {
    // A stored 0 differs from what a fresh game has, so the icons can come out right only if they
    // are set from the saved flag at load.
    kel::Prefs::SetInt("sound", 0);
    ASSERT_TRUE(world.Boot());
    EXPECT_FALSE(UiGameWorld::Shown("soundOn"));
    EXPECT_TRUE(UiGameWorld::Shown("soundOff"));
}

TEST_F(PanelFlow, LevelUpPanelContinuesAtTheNextLevel) {
    ASSERT_TRUE(world.Boot());
    world.Drag(20);
    // Called directly, so the test does not have to play the ball down to the last ring.
    TiaoTiaoGameManager::Instance->LevelUp();
    world.Step();
    EXPECT_TRUE(UiGameWorld::Shown("LevelUpPanel"));
    // The stored level goes up as soon as the level is won; the level manager is checked for the
    // new one after the continue button has reloaded the scene.
    EXPECT_EQ(TGameData::Instance->TLevel(), 2);

    world.Tap("ContinueButton");
    ASSERT_TRUE(world.WaitForTower());
    EXPECT_FALSE(UiGameWorld::Shown("LevelUpPanel"));
    EXPECT_EQ(TLevelManager::Instance->TCurrentLevel, 2);
    EXPECT_EQ(Seen(), kAtLoad);
}

TEST_F(PanelFlow, MenuButtonsReachTheSdk) {
    ASSERT_TRUE(world.Boot());
    // The spy notes calls by the bridge's function name, which differs from the button's: the like
    // button arrives as Good.
    world.Tap("LikeButton");
    EXPECT_EQ(world.spy->Count("Good"), 1);
    world.Tap("GameCenterButton");
    EXPECT_EQ(world.spy->Count("GameCenter"), 1);
}

// A scene without the shop panel: the button only says so.
TEST_F(PanelFlow, ShopButtonWithoutAShopPanelLogsAndCarriesOn) {
    ASSERT_TRUE(world.Boot());
    // Cleared after Boot, since loading the scene sets the pointer.
    UIManager::Instance->ShopPanel = nullptr;
    world.Tap("ShopButton");
    EXPECT_TRUE(world.log.Contains("OnClickShop: this scene has no shop panel"));
    EXPECT_EQ(Seen(), kAtLoad);
}

// The menu's home (not the game-over panel's) keeps the revive count.
TEST_F(PanelFlow, MenuHomeReloadsWithTheButtonsAndKeepsTheReviveCount) {
    ASSERT_TRUE(world.Boot());
    world.Drag(30);
    TGameData::Instance->RelifeCount = 1;
    // The drag has hidden the menu buttons and Tap fails on a button that is not shown, so the
    // handler is called directly.
    UIManager::Instance->OnClickHome();
    EXPECT_TRUE(UiGameWorld::Shown("ButtonsPanel"));
    world.Step();  // the reload happens at the end of the frame
    ASSERT_TRUE(world.WaitForTower());
    EXPECT_EQ(Seen(), kAtLoad);
    // The game-over panel's home sets this count to zero; this one must leave it, or going through
    // the menu would earn a fresh revive offer.
    EXPECT_EQ(TGameData::Instance->RelifeCount, 1);
}

TEST_F(PanelFlow, LabelsShowTheTableTexts) {
    ASSERT_TRUE(world.Boot());
    auto* table = TiaoLocalizationManager::Instance;
    kel::SceneObject* soundOn = kel::FindObject("soundOn");
    ASSERT_NE(soundOn, nullptr);
    // Label is too common a name to look up in the whole scene, so that one is searched for below
    // soundOn, which is visible because the sound starts switched on.
    for (kel::SceneObject* label : {kel::FindObject("Title"), kel::FindObject("StartHint"), soundOn->FindDescendant("Label")}) {
        ASSERT_NE(label, nullptr);
        const std::string& name = label->name;
        auto* localized = label->GetComponent<TiaoLocalizationText>();
        ASSERT_NE(localized, nullptr) << name;
        // Without this check a key missing from the table could pass, as an empty label would
        // equal an empty table text.
        EXPECT_FALSE(table->GetTiaoValue(localized->key).empty()) << name << ": key " << localized->key;
        EXPECT_EQ(label->GetComponent<kel::Text>()->text, table->GetTiaoValue(localized->key)) << name;
    }
}

}  // namespace
}  // namespace uitest
