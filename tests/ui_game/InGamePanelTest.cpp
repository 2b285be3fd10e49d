// The in-game panel: stage label, progress bar and its full marker, best score.
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/data/TGameData.h"
#include "src/game/TLevelManager.h"
#include "src/ui/TUIGameIn.h"
#include "src/ui/UIManager.h"
#include "tests/ui_game/UiGameWorld.h"

namespace uitest {
namespace {

// Sets a level, a stage or scores directly in the game's managers, has the in-game panel refresh
// itself, and reads its labels, slider and end marker. The panel takes its values when UpdateScore
// or SetBestScore is called, so the state must be set first. Panel() looks the panel up on each
// call, so no reference is held across a restart.
class InGamePanel : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.Boot()); }
    TUIGameIn& Panel() { return *UIManager::Instance->InGamePanel; }
    void At(int level, int stage) {
        TLevelManager::Instance->TCurrentLevel = level;
        TLevelManager::Instance->TCurrentStage = stage;
    }

    UiGameWorld world{Sdk::None};
};

struct ProgressCase {
    int level, stage, smashed;
    const char* stageLabel;
    float value;
    bool end;
};

// The bar counts the rings behind the ball, passed or smashed, of those above
// the last one: empty before the first, full once the last is passed (level
// L has L mod 5 + 15 rings, the last one landed on).
TEST_F(InGamePanel, StageLabelProgressAndEndMarker) {
    const ProgressCase cases[] = {
        {1, 1, 0, "14", 0, false},          {1, 14, 0, "14", 13.0f / 15, false}, {1, 15, 0, "14", 14.0f / 15, false},
        {1, 16, 0, "14", 1, true},          {1, 30, 0, "14", 1, true},           {4, 1, 0, "17", 0, false},
        {4, 18, 0, "17", 17.0f / 18, false}, {4, 19, 0, "17", 1, true},          {5, 15, 0, "13", 1, true},
        {6, 1, 0, "14", 0, false},          {10, 3, 0, "13", 2.0f / 14, false},  {1, 5, 3, "14", 7.0f / 15, false},
        {1, 10, 6, "14", 1, true},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", stage " << c.stage << ", smashed " << c.smashed);
        At(c.level, c.stage);
        TLevelManager::Instance->smashedRings = c.smashed;
        Panel().UpdateScore();
        EXPECT_EQ(Panel().txtStage->text, c.stageLabel);
        EXPECT_FLOAT_EQ(Panel().slider->Value(), c.value);
        EXPECT_EQ(Panel().end->ActiveSelf(), c.end);
    }
}

TEST_F(InGamePanel, UpdateScoreShowsRunningScoreAndStoredLevel) {
    TGameData::Instance->TLevel(3);
    TGameData::Instance->TScore(42);
    Panel().UpdateScore();
    EXPECT_EQ(Panel().txtScore->text, "42");
    EXPECT_EQ(Panel().txtLevel->text, "3");
}

TEST_F(InGamePanel, BestScoreEmptiesTheBarWhateverTheRunningScore) {
    TGameData::Instance->TScore(30);  // a new best
    TGameData::Instance->TScore(12);
    // Stage 20 fills the bar and turns the marker on, so the checks below see SetBestScore clear
    // them and not a state that was empty anyway.
    At(1, 20);
    Panel().UpdateScore();
    ASSERT_TRUE(Panel().end->ActiveSelf());

    Panel().SetBestScore();
    EXPECT_EQ(Panel().txtScore->text, "30");
    EXPECT_EQ(Panel().txtStage->text, "14");
    EXPECT_EQ(Panel().slider->Value(), 0);
    EXPECT_FALSE(Panel().end->ActiveSelf());
}

// A first game's bare 0 goes uncaptioned; once there is a best, the start
// screen says what the number is.
TEST_F(InGamePanel, TheStartScreenCaptionsTheBestOnlyOnceThereIsOne) {
    EXPECT_EQ(Panel().txtScore->text, "0");
    EXPECT_FALSE(UiGameWorld::Shown("BestCaption"));

    TGameData::Instance->TScore(7);  // a new best
    // The restart drops the running score, so the 7 shown afterwards is the stored best.
    TiaoTiaoGameManager::Instance->ReStartGame();
    world.Step();
    ASSERT_TRUE(world.WaitForTower());
    EXPECT_EQ(Panel().txtScore->text, "7");
    EXPECT_TRUE(UiGameWorld::Shown("BestCaption"));
}

}  // namespace
}  // namespace uitest
