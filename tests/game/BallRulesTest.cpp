// The ball's contact rules, played out with the real physics: rings are
// turned so that a gap, a safe piece or a deadly piece lies under the ball.
#include <algorithm>
#include <climits>

#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/platform/PrefStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/ui/TUIGameIn.h"
#include "src/ui/TUIGameOver.h"
#include "src/ui/UIManager.h"
#include "tests/game/GameFixture.h"

namespace gametest {
namespace {

class BallRulesTest : public GameFixture {
protected:
    TUIGameIn& Panel() { return *UIManager::Instance->InGamePanel; }

    // Falls through rings 1 and 2 onto a deadly piece of ring 3, in a game
    // the first drag has started.
    void DieOnRingThree() {
        TiaoTiaoGameManager::Instance->TiaoStartGame();
        plan = {{1, Under::Gap}, {2, Under::Gap}, {3, Under::Deadly}};
        ASSERT_TRUE(RunUntil([] { return TiaoTiaoGameManager::IsGameOver; })) << "the ball never hit the deadly piece";
    }

    // What the physics step hands the ball, for orders of events within one
    // step that real falls meet too rarely to be played out on purpose.
    void EnterVolumeOf(TiaoRoad& ring) {
        kel::SceneObject* volume = ring.Object().FindChild("TowerPlatform");
        ASSERT_NE(volume, nullptr);
        static_cast<kel::Behaviour&>(Ball()).OnTriggerEnter(*volume->GetComponent<kel::Collider>());
    }
    void TouchPieceOf(TiaoRoad& ring, Under what) {
        int k = FindPosition(ring, what);
        ASSERT_GE(k, 0);
        kel::SceneObject* piece = ring.Pieces().at(k);
        static_cast<kel::Behaviour&>(Ball()).OnContactBegin({piece, piece->GetComponent<kel::Collider>()});
    }
};

TEST_F(BallRulesTest, ScoreExampleAtLevelTwoAndTheFourthRingIsSmashed) {
    kel::Prefs::SetInt("tLevel", 2);
    Boot();
    PlanASmashOfTheFourthRing();

    ASSERT_TRUE(RunUntil([] { return TGameData::Instance->TScore() > 0; }));
    EXPECT_EQ(TGameData::Instance->TScore(), 2);
    EXPECT_EQ(Panel().txtScore->text, "2");
    EXPECT_FLOAT_EQ(Panel().slider->Value(), 1.0f / 16.0f);

    ASSERT_TRUE(RunUntil([this] { return Ball().ThrowCount == 3; }));
    EXPECT_EQ(TGameData::Instance->TScore(), 6);
    EXPECT_EQ(Panel().txtScore->text, "6");
    EXPECT_FLOAT_EQ(Panel().slider->Value(), 3.0f / 16.0f);

    ASSERT_TRUE(RunUntil([this] { return RingNumber(4) == nullptr; })) << "ring 4 was never smashed";
    EXPECT_EQ(Ball().ThrowCount, 0);
    EXPECT_TRUE(Ball().IsFly) << "a smash throws nothing: the fall goes on";
    EXPECT_EQ(TGameData::Instance->TScore(), 6) << "a smash scores nothing";
    EXPECT_EQ(TLevelManager::Instance->TCurrentStage, 4);
    EXPECT_FLOAT_EQ(Panel().slider->Value(), 4.0f / 16.0f) << "the smashed ring is behind the ball too";
    EXPECT_EQ(TLevelManager::Instance->TCreateStage, 7) << "a smash builds the floor the smashed ring would have";
    EXPECT_EQ(audio->ClipNames(), (std::vector<std::string>{"break0", "break1", "break2", "smash"}))
        << "the crunch of the smash after the rings' chimes";

    // The next contact is an ordinary bounce on ring 5.
    ASSERT_TRUE(RunUntil([this] { return !Ball().IsFly; }));
    EXPECT_NE(RingNumber(5), nullptr);
    EXPECT_EQ(audio->ClipNames().back(), "bounce");
    EXPECT_EQ(TGameData::Instance->TScore(), 6);
    EXPECT_FALSE(TiaoTiaoGameManager::IsGameOver);
}

// Stored counts and scores are used as found, so they may already sit at the
// top of int: every sum the game makes stops there instead of wrapping round.
// Falling fast through a gap, the ball can graze a piece beside it after it
// entered the ring's volume. With a smash due, that ring has already counted
// as passed: it stands, builds nothing more, and the smash waits for the
// next ring. Smashed first, its volume is gone with it.
TEST_F(BallRulesTest, ARingPassedAndGrazedIsNotSmashedToo) {
    Boot();
    for (bool grazeFirst : {false, true}) {
        SCOPED_TRACE(grazeFirst ? "the piece first" : "the volume first");
        if (grazeFirst) Reload();
        plan = {{1, Under::Gap}, {2, Under::Gap}, {3, Under::Gap}, {4, Under::Gap}};
        ASSERT_TRUE(RunUntil([this] { return Ball().ThrowCount == 3; }));
        TiaoRoad& ring = *RingNumber(4);
        if (grazeFirst) {
            TouchPieceOf(ring, Under::Safe);
            EnterVolumeOf(ring);
        } else {
            EnterVolumeOf(ring);
            TouchPieceOf(ring, Under::Safe);
        }
        runner->Step();
        EXPECT_EQ(RingNumber(4) == nullptr, grazeFirst) << "smashed only when the piece came first";
        EXPECT_EQ(TGameData::Instance->TScore(), grazeFirst ? 3 : 4);
        EXPECT_EQ(Ball().ThrowCount, grazeFirst ? 0 : 4);
        EXPECT_EQ(TLevelManager::Instance->TCreateStage, 7) << "ring 4 built one floor, passed or smashed";
        plan.clear();
    }
}

TEST_F(BallRulesTest, StoredNumbersAtTheTopStayThere) {
    kel::Prefs::SetInt("tLevel", INT_MAX);
    kel::Prefs::SetInt("tStartCount", INT_MAX);
    Boot();
    TiaoTiaoGameManager::Instance->TiaoStartGame();
    EXPECT_EQ(TGameData::Instance->TStartCount(), INT_MAX);
    plan = {{1, Under::Gap}, {2, Under::Gap}, {3, Under::Safe}};
    ASSERT_TRUE(RunUntil([this] { return Ball().ThrowCount == 2; }));
    EXPECT_EQ(TGameData::Instance->TScore(), INT_MAX);
    EXPECT_EQ(TGameData::Instance->TScoreBest(), INT_MAX);
    TiaoTiaoGameManager::Instance->LevelUp();
    EXPECT_EQ(TGameData::Instance->TLevel(), INT_MAX);
    EXPECT_EQ(kel::Prefs::GetInt("tLevel", 1), INT_MAX);
}

TEST_F(BallRulesTest, AfterThreeRingsEvenADeadlyPieceIsSmashed) {
    Boot();
    plan = {{1, Under::Gap}, {2, Under::Gap}, {3, Under::Gap}, {4, Under::Deadly}, {5, Under::Safe}};
    ASSERT_TRUE(RunUntil([this] { return RingNumber(4) == nullptr; }));
    ASSERT_TRUE(RunUntil([this] { return !Ball().IsFly; }));
    EXPECT_FALSE(TiaoTiaoGameManager::IsGameOver);
    EXPECT_FALSE(log.ContainsPrefix("Fail"));
    EXPECT_EQ(kel::Time::TimeScale(), 1.0f);
}

TEST_F(BallRulesTest, BeforeTheFirstDragADeadlyPieceIsBouncedOn) {
    Boot();
    plan = {{1, Under::Deadly}};
    ASSERT_TRUE(RunUntil([this] { return !audio->ClipNames().empty(); }, 3)) << "the ball never bounced";
    EXPECT_EQ(audio->ClipNames().front(), "bounce");
    EXPECT_FALSE(TiaoTiaoGameManager::IsGameOver);
    EXPECT_FALSE(log.ContainsPrefix("Fail"));
}

// Every smash still builds the next floor, so a level with many smashes keeps
// a tower under the ball and reaches its End ring.
TEST_F(BallRulesTest, ManySmashesStillReachTheEndRing) {
    Boot();
    TiaoTiaoGameManager::Instance->TiaoStartGame();
    // Three rings, then a smash, over and over: a ring of each four is smashed.
    for (int n = 1; n <= 16; ++n) plan[n] = n % 4 == 0 ? Under::Safe : Under::Gap;
    ASSERT_TRUE(RunUntil([] { return TGameData::Instance->TLevel() == 2; }, 60)) << "the End ring was never reached";
    EXPECT_EQ(TLevelManager::Instance->TCreateStage, 16);
    EXPECT_FALSE(TiaoTiaoGameManager::IsGameOver);
}

TEST_F(BallRulesTest, TwoDeadlyPiecesOnOneSectorEndTheGameOnce) {
    Boot();
    TiaoTiaoGameManager::Instance->TiaoStartGame();
    TiaoRoad* ring = RingNumber(1);
    for (auto& [key, piece] : std::map(ring->DeathPieces())) {  // a twin exactly over each deadly piece
        kel::SceneObject* twin = kel::Instantiate(ring->deadRoad, &ring->Object());
        twin->transform.SetLocalRotation(piece->transform.LocalRotation());
    }
    plan = {{1, Under::Deadly}};
    ASSERT_TRUE(RunUntil([] { return TiaoTiaoGameManager::IsGameOver; }));
    runner->Step(2);
    EXPECT_EQ(log.Count("Fail0"), 1);
}

TEST_F(BallRulesTest, TwoRingsOntoADeadlyPieceEndTheGame) {
    Boot();
    DieOnRingThree();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(log.Contains("Fail2"));
    EXPECT_EQ(kel::Time::TimeScale(), 0.0f);
    EXPECT_EQ(TiaoTiaoGameManager::Instance->fill, RingNumber(3));
    EXPECT_TRUE(UIManager::Instance->GameOverPanel->Object().ActiveSelf());
    EXPECT_EQ(TGameData::Instance->TScore(), 2);

    float y = BallY();
    runner->Step(60);
    EXPECT_EQ(BallY(), y) << "the game stands still";
    EXPECT_TRUE(Ball().IsFly) << "a deadly contact leaves the fall flag as it was";
}

// A deadly touch and a ring's volume can both come in one physics step; once
// the ball is dead nothing it passes counts (here the step is drawn out by
// letting time run on after the game ended).
TEST_F(BallRulesTest, ADeadBallScoresNothing) {
    Boot();
    DieOnRingThree();
    if (HasFatalFailure()) return;
    const int score = TGameData::Instance->TScore();
    const int stage = TLevelManager::Instance->TCurrentStage;
    kel::Time::SetTimeScale(1);
    plan = {{3, Under::Gap}, {4, Under::Gap}, {5, Under::Gap}};
    runner->RunFor(2);
    EXPECT_LT(BallY(), RingNumber(3)->Object().transform.Position().y - 1.0f) << "the ball never fell on";
    EXPECT_EQ(TGameData::Instance->TScore(), score);
    EXPECT_EQ(TLevelManager::Instance->TCurrentStage, stage);
}

// The ball may die on a deadly piece beside a gap in the very step it enters
// that ring's volume, the touch handled first. Once revived it is already
// inside the volume, which raises no new entry: the ring counts at the
// revive, once, and a volume of another ring met while dead never does.
TEST_F(BallRulesTest, TheRingEnteredAsTheBallDiesCountsOnceAtTheRevive) {
    struct Case {
        const char* what;
        int entered;  // ring number whose volume the dead ball enters
        bool revive;
        int points;   // rings counted by the end
    };
    const Case cases[] = {
        {"the killing ring, then a revive", 3, true, 3},
        {"the killing ring, then home", 3, false, 2},
        {"another ring, then a revive", 4, true, 2},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != cases) Reload();
        DieOnRingThree();
        if (HasFatalFailure()) return;
        const int built = TLevelManager::Instance->TCreateStage;
        EnterVolumeOf(*RingNumber(c.entered));
        EXPECT_EQ(TGameData::Instance->TScore(), 2) << "a dead ball scores nothing";
        if (!c.revive) {
            Reload();
            EXPECT_EQ(TGameData::Instance->TScore(), 0) << "nothing carried into the new game";
            EXPECT_EQ(TLevelManager::Instance->TCurrentStage, 1);
            continue;
        }
        TiaoTiaoGameManager::Instance->ReLife();
        EXPECT_EQ(TGameData::Instance->TScore(), c.points);
        EXPECT_EQ(TLevelManager::Instance->TCurrentStage, 1 + c.points);
        EXPECT_EQ(TLevelManager::Instance->TCreateStage, built + c.points - 2);
        EXPECT_EQ(Ball().ThrowCount, 0) << "the deadly touch ended that fall";

        // The ball lands where the deadly piece lay, then drops through ring 3 for real.
        plan = {{3, Under::Gap}, {4, Under::Safe}};
        ASSERT_TRUE(RunUntil([this] { return BallY() < RingNumber(4)->GetTransform().Position().y + 1.0f; }, 5));
        EXPECT_EQ(TGameData::Instance->TScore(), 3) << "ring 3 counts once";
        EXPECT_EQ(TLevelManager::Instance->TCurrentStage, 4);
    }
}

TEST_F(BallRulesTest, ReviveClearsTheKillingRingAndThrowsTheBallAgain) {
    Boot();
    DieOnRingThree();
    if (HasFatalFailure()) return;
    TiaoRoad* ring = RingNumber(3);
    std::size_t pieces = ring->GetItem().size();
    audio->Clear();

    TiaoTiaoGameManager::Instance->ReLife();
    runner->Step();
    EXPECT_TRUE(DeadlyPositions(*ring).empty());
    for (auto& child : ring->Object().Children())
        if (child->tag == "Fail") {
            EXPECT_EQ(child.get(), ring->MovePiece()) << "a fixed deadly piece survived";
        }
    EXPECT_EQ(ring->GetItem().size(), pieces);
    EXPECT_EQ(kel::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(TiaoTiaoGameManager::IsGameOver);
    EXPECT_EQ(audio->ClipNames(), (std::vector<std::string>{"revive", "bounce"})) << "the whoosh, then the throw";
    EXPECT_GT(BallBody().Velocity().y, 0.0f) << "thrown up from where it stopped";
    EXPECT_FALSE(UIManager::Instance->GameOverPanel->Object().ActiveSelf());
    EXPECT_FALSE(UIManager::Instance->ButtonsPanel->ActiveSelf());
    EXPECT_FALSE(UIManager::Instance->GameOverPanel->cutdown) << "the revive offer is over";

    // Where the deadly piece lay, a plain piece catches the ball.
    ASSERT_TRUE(RunUntil([this] { return audio->ClipNames().size() >= 3; }, 3));
    EXPECT_EQ(audio->ClipNames()[2], "bounce");
    EXPECT_FALSE(TiaoTiaoGameManager::IsGameOver);
}

TEST_F(BallRulesTest, TheEndRingRaisesTheLevelOnceAndIsNeverSmashed) {
    Boot();
    TLevelManager::Instance->TCreateStage = 15;  // the next ring built is ring 16 of 16: End
    plan = {{1, Under::Gap}, {2, Under::Gap}, {3, Under::Gap}};
    ASSERT_TRUE(RunUntil([] { return TGameData::Instance->TLevel() == 2; }));
    TiaoRoad* end = Rings().back();
    EXPECT_EQ(end->roadType, RoadType::End);
    EXPECT_EQ(kel::Prefs::GetInt("tLevel", 0), 2);
    EXPECT_EQ(TGameData::Instance->TScore(), 0);
    EXPECT_TRUE(UIManager::Instance->LevelUpPanel->ActiveSelf());
    EXPECT_EQ(TLevelManager::Instance->TCurrentLevel, 1) << "the new level waits for the reload";

    runner->RunFor(3);
    EXPECT_FALSE(end->Object().IsDestroyed());
    EXPECT_GE(audio->ClipNames().size(), 5u) << "three breaks and bounces on the last ring";
    EXPECT_EQ(std::ranges::count(audio->ClipNames(), "levelup"), 1) << "the jingle, once";
    EXPECT_EQ(std::ranges::count(audio->ClipNames(), "smash"), 0);
    EXPECT_EQ(TGameData::Instance->TLevel(), 2) << "later landings are plain bounces";
    EXPECT_EQ(kel::Time::TimeScale(), 1.0f);
}

TEST_F(BallRulesTest, HomeAfterAGameOverStartsAFreshSceneThatTurnsAtOnce) {
    Boot();
    DieOnRingThree();
    if (HasFatalFailure()) return;
    plan.clear();
    TiaoTiaoGameManager::Instance->Home();
    runner->Step();  // the scene is replaced at the end of this frame
    ASSERT_TRUE(RunUntil([] { return GameStarted(); }, 1));
    EXPECT_EQ(Rings().size(), 3u);
    EXPECT_EQ(TGameData::Instance->TScore(), 0);
    EXPECT_EQ(kel::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(TiaoTiaoGameManager::IsGameOver) << "kept across the reload until the first drag";

    Ball().Object().SetActive(false);  // only the turn is watched from here
    PrepareDrag();
    if (HasFatalFailure()) return;
    std::vector<float> before = Yaws();
    Drag({20});
    EXPECT_FALSE(TiaoTiaoGameManager::IsGameOver);
    for (float turn : TurnsSince(before)) EXPECT_NEAR(turn, -20.0f, 1e-3f);
}


// A ring's volume lies close under its pieces, so a ball that has just entered
// it still hangs beside them; a piece turned into it then throws it back up
// through the gap, and it drops through again. That ring is passed once:
// L points, one ring built.
TEST_F(BallRulesTest, ABallThrownBackUpThroughTheGapPassesTheRingOnce) {
    constexpr int kLevel = 2;
    kel::Prefs::SetInt("tLevel", kLevel);
    Boot();
    plan = {{1, Under::Gap}, {2, Under::Safe}};
    ASSERT_TRUE(RunUntil([] { return TGameData::Instance->TScore() > 0; })) << "the ball never passed ring 1";
    const float top = RingNumber(1)->GetTransform().Position().y;
    ASSERT_GT(BallY() + 0.3f, top - 0.35f) << "the ball should still hang beside ring 1's pieces";
    Ball().Relife();  // the throw a contact with a piece asks for
    ASSERT_TRUE(RunUntil([&] { return BallY() > top; }, 1)) << "the throw never lifted the ball out of the gap";
    RunUntil([] { return false; }, 2.5);
    EXPECT_EQ(TGameData::Instance->TScore(), kLevel);
    EXPECT_EQ(TLevelManager::Instance->TCurrentStage, 2);
    EXPECT_EQ(TLevelManager::Instance->TCreateStage, 4);
    EXPECT_EQ(std::ranges::count(audio->ClipNames(), "break0"), 1);
}

// A ball thrown up from just under a ring's pieces, beside a gap's edge,
// rises into that edge's lower corner. It moves only up and down, so the
// piece can never push it aside and friction held it there in mid-air, for
// good (seen after a graze that counted as a landing, and after a revive).
// It slides off and falls on through the gap, and has its grip back once
// it is thrown from the ring below.
TEST_F(BallRulesTest, ABallPinnedUnderAGapsEdgeFallsOnThroughTheGap) {
    struct Case {
        float below;    // ball centre under the ring's top
        float overlap;  // degrees of the ball over the edge's piece
        int side;       // the piece on the gap's left (-1) or right (+1)
    };
    const Case cases[] = {{0.42f, 0.1f, 1}, {0.42f, 0.5f, -1}, {0.40f, 1.0f, 1}, {0.40f, 1.2f, -1}};
    const float ballHalfWidth = glm::degrees(std::asin(0.3f / 1.5f));
    Boot();
    const float grip = BallBody().friction;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "under " << c.below << ", over the edge " << c.overlap << "°, side "
                                        << c.side);
        Reload();
        TiaoTiaoGameManager::Instance->TiaoStartGame();
        TiaoRoad& ring = *RingNumber(2);
        int gap = -1;
        for (int k = 0; k < 12 && gap < 0; ++k) {
            auto stands = [&](int j) { return ring.Pieces().count(j) && ring.Pieces().at(j); };
            if (!stands(k) && stands((k + 12 + c.side) % 12)) gap = k;
        }
        ASSERT_GE(gap, 0);
        AlignUnderBall(ring, gap);
        kel::Transform& t = ring.GetTransform();
        t.RotateAround(t.Position(), {0, 1, 0}, static_cast<float>(c.side) * (15.0f - ballHalfWidth + c.overlap));
        const float top = t.Position().y;
        Ball().GetTransform().SetPosition({0, top - c.below, -1.5f});
        BallBody().SetVelocity({0, 0, 0});
        Ball().Relife();

        if (!RunUntil([&] { return BallY() < top - 1.5f; }, 2)) {
            ADD_FAILURE() << "the ball hangs " << top - BallY() << " under the ring's top";
            continue;
        }
        plan = {{3, Under::Safe}};
        ASSERT_TRUE(RunUntil([&] { return BallBody().Velocity().y > 0 && BallY() < top - 2.5f; }, 2))
            << "never thrown from ring 3";
        EXPECT_EQ(BallBody().friction, grip);
        EXPECT_FALSE(TiaoTiaoGameManager::IsGameOver);
        plan.clear();
    }
}

// Before the first drag nothing turns: whatever the rings drew, the ball
// bounces on the top ring of the start screen and scores nothing.
TEST_F(BallRulesTest, OnTheStartScreenTheBallStaysOnTheTopRing) {
    Boot();
    for (unsigned seed = 1; seed <= 30; ++seed) {
        kel::Random::Seed(seed);
        Reload();
        std::vector<float> spins = Yaws();
        RunUntil([] { return false; }, 10);
        EXPECT_EQ(TGameData::Instance->TScore(), 0) << "seed " << seed;
        EXPECT_EQ(TLevelManager::Instance->TCurrentStage, 1) << "seed " << seed;
        EXPECT_GT(BallY(), RingNumber(1)->GetTransform().Position().y) << "seed " << seed;
        for (float turn : TurnsSince(spins)) EXPECT_NEAR(turn, 0, 0.01f) << "seed " << seed << ": nothing turns by itself";
    }
}

}  // namespace
}  // namespace gametest
