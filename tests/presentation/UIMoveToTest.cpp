// Moving a UI element along its points on scaled time.
#include <glm/glm.hpp>

#include "src/ui/TiaoUIMoveTo.h"
#include "tests/presentation/PresentationWorld.h"

namespace presentationtest {
namespace {

class UIMoveToTest : public PresentationWorld {
protected:
    // An inactive object carrying the path: it starts moving when shown.
    TiaoUIMoveTo* Path(std::vector<glm::vec3> points, float speed, bool loop, bool playOnStart = true) {
        kel::SceneObject* obj = kel::CreateObject("Hint");
        // The object is inactive before the component is attached, so the points, speed and flags
        // are all set by the time a test activates it.
        obj->SetActive(false);
        auto* move = obj->AddComponent<TiaoUIMoveTo>();
        move->movePoint = std::move(points);
        move->speed = speed;
        move->Loop = loop;
        move->PlayOnStart = playOnStart;
        return move;
    }
    static glm::vec3 At(TiaoUIMoveTo* m) { return m->GetTransform().LocalPosition(); }
};

TEST_F(UIMoveToTest, MovesAtMostItsSpeedTowardThePointWithoutOvershooting) {
    TiaoUIMoveTo* move = Path({{10, 0, 0}}, 6, false);
    move->Object().SetActive(true);  // the first step runs now, in a frame of no time
    // At speed 6 half a second covers 3 units, 0.1 a frame, so the tolerance of 0.11 allows for
    // one frame more or less.
    Step(30);                        // half a second
    EXPECT_NEAR(At(move).x, 3.0f, 0.11f);
    // 110 frames at 0.1 would come to about 11 units, past the point at 10, so the exact
    // comparison shows that the last move is cut short.
    Step(80);
    EXPECT_EQ(At(move), glm::vec3(10, 0, 0));
    EXPECT_FALSE(move->IsMoving());
}

TEST_F(UIMoveToTest, AOnePointLoopReachesThePointAndStaysOnIt) {
    TiaoUIMoveTo* move = Path({{0, 20, 0}}, 40, true);
    move->Object().SetActive(true);
    // 20 units at speed 40 take 30 frames. In the other 90 the loop has only its one point to
    // return to, so the index stays 0.
    Step(120);
    EXPECT_EQ(At(move), glm::vec3(0, 20, 0));
    EXPECT_TRUE(move->IsMoving()) << "a loop never ends";
    EXPECT_EQ(move->PointIndex(), 0);
    Step(10);
    EXPECT_EQ(At(move), glm::vec3(0, 20, 0));
}

TEST_F(UIMoveToTest, ASpeedThatReachesThePointInOneFrameLandsExactlyAndTargetsTheNext) {
    // At this speed one frame could cover over 16,000 units, yet each frame ends on a single
    // point: the distance left over is not spent on the next leg.
    TiaoUIMoveTo* move = Path({{3.3f, 1.7f, 0}, {9, 9, 0}, {-4, 2, 0}}, 1e6f, false);
    move->Object().SetActive(true);
    Step();
    EXPECT_EQ(At(move), glm::vec3(3.3f, 1.7f, 0));
    EXPECT_EQ(move->PointIndex(), 1);
    Step();
    EXPECT_EQ(At(move), glm::vec3(9, 9, 0));
    EXPECT_EQ(move->PointIndex(), 2);
}

TEST_F(UIMoveToTest, StandsStillAtTimeScaleZero) {
    TiaoUIMoveTo* move = Path({{100, 0, 0}}, 10, false);
    move->Object().SetActive(true);
    // Six frames cover about 1 of the 100 units, so standing still afterwards cannot be mistaken
    // for having arrived.
    Step(6);
    glm::vec3 before = At(move);
    kel::Time::SetTimeScale(0);
    Step(60);
    EXPECT_EQ(At(move), before);
    kel::Time::SetTimeScale(1);
    Step(6);
    EXPECT_GT(At(move).x, before.x);
}

TEST_F(UIMoveToTest, AHiddenObjectCarriesOnFromWhereItStoppedWhenShownAgain) {
    TiaoUIMoveTo* move = Path({{10, 0, 0}, {10, 10, 0}}, 300, false);
    move->Object().SetActive(true);
    Step(2);  // 5 units a frame: the first point is reached
    ASSERT_EQ(move->PointIndex(), 1);
    move->Object().SetActive(false);
    glm::vec3 stopped = At(move);
    Step(10);
    EXPECT_EQ(At(move), stopped);
    move->Object().SetActive(true);
    // The second leg is 10 units, two frames at 5 units each; the third frame is to spare.
    Step(3);
    EXPECT_EQ(At(move), glm::vec3(10, 10, 0));
}

TEST_F(UIMoveToTest, AFinishedPathOrOneWithoutPlayOnStartNeverMoves) {
    TiaoUIMoveTo* done = Path({{5, 0, 0}}, 1e6f, false);
    done->Object().SetActive(true);
    Step();
    ASSERT_EQ(At(done), glm::vec3(5, 0, 0));
    // Moved off the end point so that a restart would show: at this speed a path that ran again
    // would be back at 5 within a frame.
    done->GetTransform().SetLocalPosition({-1, 0, 0});
    done->Object().SetActive(false);
    done->Object().SetActive(true);
    Step(5);
    EXPECT_EQ(At(done), glm::vec3(-1, 0, 0));

    // Loop is on here, which shows that looping alone does not start a path when PlayOnStart is
    // off.
    TiaoUIMoveTo* idle = Path({{5, 0, 0}}, 10, true, false);
    idle->Object().SetActive(true);
    Step(30);
    EXPECT_EQ(At(idle), glm::vec3(0));
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace presentationtest
