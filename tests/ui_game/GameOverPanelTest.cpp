// The game-over panel: the revive offer, its countdown, the video's result,
// the share of the level done, with the desktop stand-in SDK and the none SDK.
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/data/TGameData.h"
#include "src/game/TLevelManager.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "src/localization/TiaoLocalizationManager.h"
#include "src/sdk/TADManager.h"
#include "src/ui/TUIGameOver.h"
#include "tests/ui_game/UiGameWorld.h"

namespace uitest {
namespace {

// Kills the ball in a booted game and checks which way the game-over panel goes: a revive offered
// against a five-second countdown, or home with one interstitial. The revive and home buttons
// exclude each other, so each helper wants one shown and the other hidden, and both are false
// while neither is up. A spy in front of the SDK bridge counts the ad calls. The revive count in
// TGameData and the SDK's readiness decide whether there is an offer; the countdown or the video's
// result ends it.
bool Offered() { return UiGameWorld::Shown("RelifeButton") && !UiGameWorld::Shown("HomeButton"); }
bool HomeOnly() { return UiGameWorld::Shown("HomeButton") && !UiGameWorld::Shown("RelifeButton"); }

// The parameter is set before the fixture is constructed, so the member initialiser can read it. A
// failed boot is fatal in SetUp, and the test body is then skipped.
class GameOver : public ::testing::TestWithParam<Sdk> {
protected:
    void SetUp() override { ASSERT_TRUE(world.Boot()); }
    UiGameWorld world{GetParam()};
};

// ------------------------------------------------------------ no offer

class NoVideo : public GameOver {};

// Neither SDK here has a video to give, so the one readiness question is answered no and the
// interstitial is asked for by the end of KillBall's frame. Six seconds outlast the five of a
// countdown: one left running would show up as a second interstitial.
TEST_P(NoVideo, HomeAndOneInterstitialAtOnce) {
    world.KillBall();
    EXPECT_TRUE(HomeOnly());
    EXPECT_EQ(world.Interstitials(), 1);
    EXPECT_EQ(world.ReadinessAsks(), 1);
    world.RunFor(6);
    EXPECT_EQ(world.Interstitials(), 1) << "no countdown ran";
}

// The generator makes the suffix of the test's name, which has to be unique within the suite and
// hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Sdks, NoVideo, ::testing::Values(Sdk::DesktopNoFill, Sdk::None),
                         [](const auto& info) { return SdkName(info.param); });

class AnySdk : public GameOver {};

// The count set by hand stands for a revive already used in this game. It rules out the offer
// before readiness comes into it, so even the desktop SDK with a video to give is not asked.
TEST_P(AnySdk, AfterARevivePressReadinessIsNotAsked) {
    TGameData::Instance->RelifeCount = 1;
    world.KillBall();
    EXPECT_TRUE(HomeOnly());
    EXPECT_EQ(world.Interstitials(), 1);
    EXPECT_EQ(world.ReadinessAsks(), 0);
}

// The panel says the score and the best; "New best!" only for a game that
// beat the best its scene began with, not one that only tied it.
TEST_P(AnySdk, ScoreAndBestAndANewBestOnlyWhenBeaten) {
    // Setting a score also raises the stored best when it is higher, so 7 in a first game beats
    // the 0 it began with.
    TGameData::Instance->TScore(7);
    world.KillBall();
    EXPECT_EQ(UiGameWorld::Label("ScoreLine"), "Score 7   Best 7");
    EXPECT_TRUE(UiGameWorld::Shown("NewBest"));

    struct Case {
        int score;
        const char* line;
        bool newBest;
    };
    // The order matters: 3 and 7 leave the best at 7 for the round after them, while 8 raises it
    // and so has to come last.
    const Case cases[] = {{3, "Score 3   Best 7", false}, {7, "Score 7   Best 7", false}, {8, "Score 8   Best 8", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        TGameData::Instance->RelifeCount = 1;  // home straight away
        // With ad fill the last death ended in an offer, which has no home button to tap. Showing
        // the panel again with a revive counted brings that button up on all the SDKs.
        world.GameOverPanel().Show();
        world.Tap("HomeButton");
        ASSERT_TRUE(world.WaitForTower());
        ASSERT_EQ(TGameData::Instance->TScoreBest(), 7);
        TGameData::Instance->TScore(c.score);
        world.KillBall();
        EXPECT_EQ(UiGameWorld::Label("ScoreLine"), c.line);
        EXPECT_EQ(UiGameWorld::Shown("NewBest"), c.newBest);
    }
}

struct DoneCase {
    int level, stage, smashed;
    const char* percent;
};

// Rings passed and smashed of those above the last one, in whole per cent
// rounded down: nothing before the first ring, never past 100.
TEST_P(AnySdk, ShareOfTheLevelDone) {
    // Level 1 has 1 mod 5 + 15 = 16 rings, 15 of them above the last. Stage 9 means 8 passed, 8/15
    // = 53.3, so 53%; stage 5 with 3 smashed gives (4 + 3)/15 = 46.7, so 46%. Level 5 has 14 above
    // the last, and 7 of them make 50%. Stage 30 on level 4 would be 29/18 and is held at 100%.
    const DoneCase cases[] = {{1, 1, 0, "0%"},  {5, 8, 0, "50%"},   {1, 9, 0, "53%"}, {1, 16, 0, "100%"},
                              {1, 15, 0, "93%"}, {4, 30, 0, "100%"}, {1, 5, 3, "46%"}};
    std::string done = TiaoLocalizationManager::Instance->GetTiaoValue("done");
    // With an empty suffix the comparison below would pass on a bare percentage.
    ASSERT_FALSE(done.empty());
    for (const DoneCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", stage " << c.stage);
        TLevelManager::Instance->TCurrentLevel = c.level;
        TLevelManager::Instance->TCurrentStage = c.stage;
        TLevelManager::Instance->smashedRings = c.smashed;
        world.GameOverPanel().Show();
        EXPECT_EQ(world.GameOverPanel().dones->text, c.percent + done);
    }
}

INSTANTIATE_TEST_SUITE_P(Sdks, AnySdk, ::testing::Values(Sdk::Desktop, Sdk::DesktopNoFill, Sdk::None),
                         [](const auto& info) { return SdkName(info.param); });

// ------------------------------------------------------------ the offer (desktop SDK with ads)

class Offer : public ::testing::Test {
protected:
    // The tests of this suite start with the offer on screen and its countdown already running.
    void SetUp() override {
        ASSERT_TRUE(world.Boot());
        world.KillBall();
        ASSERT_TRUE(Offered());
    }
    // The share of the countdown still left: 1 when the offer appears, 0 when it has run out.
    float Ring() { return world.GameOverPanel().Tprogress->FillAmount(); }

    UiGameWorld world{Sdk::Desktop};
};

TEST_F(Offer, CountdownRunsOnUnscaledTimeWhilePaused) {
    EXPECT_EQ(world.ReadinessAsks(), 1);
    world.RunFor(2.5);
    // The game is paused, so a countdown on scaled time would stand still and the ring would stay
    // full.
    EXPECT_EQ(kel::Time::TimeScale(), 0);
    EXPECT_NEAR(Ring(), 0.5f, 0.01f);
    EXPECT_TRUE(Offered());
    EXPECT_EQ(world.Interstitials(), 0);

    // 2.5 + 2.45 = 4.95 s, just short of the limit; the next 0.1 s carries it over to 5.05 s.
    world.RunFor(2.45);
    EXPECT_TRUE(Offered()) << "not yet five seconds";
    world.RunFor(0.1);
    EXPECT_TRUE(HomeOnly());
    EXPECT_EQ(Ring(), 0);
    EXPECT_FALSE(world.GameOverPanel().cutdown);
    EXPECT_EQ(world.Interstitials(), 1);

    world.RunFor(5);
    EXPECT_EQ(world.Interstitials(), 1);
}

TEST_F(Offer, VideoNotWatchedToTheEndShowsHome) {
    world.Tap("RelifeButton");
    EXPECT_EQ(TGameData::Instance->RelifeCount, 1);
    world.desktop->SkipVideo();  // "adsIncentivizedAd|0"
    // The result comes back as a message, so it needs frames to reach the panel.
    world.Step(2);
    EXPECT_TRUE(HomeOnly()) << "a revive that did not pay leaves no revive button to press";
    EXPECT_FALSE(world.GameOverPanel().cutdown);
    EXPECT_EQ(world.Interstitials(), 1);
    // The press is what counts as the revive, not the reward, so a skipped video uses it up too.
    EXPECT_EQ(TGameData::Instance->RelifeCount, 1);
    EXPECT_TRUE(TiaoTiaoGameManager::IsGameOver);
    // Once it has handled its result the panel is off the callback list, and a later video's
    // result does not reach it.
    EXPECT_FALSE(TADManager::Instance->adsIncentCallBack.Contains(&world.GameOverPanel()));
    world.RunFor(5);
    EXPECT_TRUE(HomeOnly());
    EXPECT_EQ(world.Interstitials(), 1);
}

TEST_F(Offer, OnePressOneVideoOneRevive) {
    world.Tap("RelifeButton");
    world.Tap("RelifeButton");  // the video is still playing
    EXPECT_EQ(world.VideosShown(), 1);
    EXPECT_EQ(TGameData::Instance->RelifeCount, 1);
    // Registered twice, the panel would get the one result two times over.
    EXPECT_EQ(TADManager::Instance->adsIncentCallBack.Count(), 1u);

    world.RunFor(3.5);
    EXPECT_FALSE(TiaoTiaoGameManager::IsGameOver);
    EXPECT_FALSE(UiGameWorld::Shown("GameOverPanel"));
    EXPECT_FALSE(world.GameOverPanel().cutdown) << "a revive ends the countdown";
    EXPECT_EQ(world.Interstitials(), 0);
}

TEST_F(Offer, AfterAReviveTheNextGameOverOffersNoneAndAsksOneInterstitial) {
    world.Tap("RelifeButton");
    world.RunFor(3.5);
    ASSERT_FALSE(TiaoTiaoGameManager::IsGameOver);
    // The first offer has already asked once, so the second death is measured against this count
    // and not against zero.
    int asked = world.ReadinessAsks();

    world.KillBall();
    EXPECT_TRUE(HomeOnly());
    EXPECT_EQ(world.ReadinessAsks(), asked) << "a player who revived is not offered another";
    // The first offer's countdown had 1.5 s left when the revive came.
    world.RunFor(6);
    EXPECT_EQ(world.Interstitials(), 1);
}

TEST_F(Offer, ResultForAShopUnlockIsLeftToTheShop) {
    world.Tap("RelifeButton");
    // The type is changed while the video plays, because the panel looks at it when the result
    // arrives. A result that is not for a revive leaves the game over and the panel still
    // registered, waiting for its own.
    TADManager::Instance->adType = AdType::Unlock;
    world.RunFor(3.5);
    EXPECT_TRUE(TiaoTiaoGameManager::IsGameOver);
    EXPECT_TRUE(TADManager::Instance->adsIncentCallBack.Contains(&world.GameOverPanel()));
}

TEST_F(Offer, HomeFromThePanelMakesTheNextGameOverOfferAgain) {
    world.Tap("RelifeButton");
    world.RunFor(3.5);
    world.KillBall();
    // The revive must be on the count before going home, or the zero below would not show a reset.
    ASSERT_EQ(TGameData::Instance->RelifeCount, 1);

    world.Tap("HomeButton");
    ASSERT_TRUE(world.WaitForTower());
    EXPECT_EQ(TGameData::Instance->RelifeCount, 0);
    world.Drag(30);
    world.RunFor(3);  // the interstitial from the last game over is off the screen
    world.KillBall();
    EXPECT_TRUE(Offered());
}

}  // namespace
}  // namespace uitest
