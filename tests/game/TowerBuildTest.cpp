// How the tower builder stacks the rings of a level.
#include "engine/core/Random.h"
#include "tests/game/GameFixture.h"

namespace gametest {
namespace {

class TowerBuildTest : public GameFixture {
protected:
    void SetUp() override { BootWithoutBall(); }

    // Rebuilds the tower at `level` (as a reload would) and builds it to the end.
    std::vector<TiaoRoad*> BuildWholeLevel(int level) {
        // The level has to be set before the restart, which already lays the first rings for it.
        TLevelManager::Instance->TCurrentLevel = level;
        TMap::Instance->ReStartGame();
        runner->Step();  // the old rings go at the end of the frame
        // More calls than any level here needs: the restart lays 3 rings and the tallest level has
        // 19. The surplus calls build nothing.
        for (int i = 0; i < 30; ++i) TMap::Instance->TiaoCreateMapNext();
        return Rings();
    }
    // Compares pointers, so it relies on loading the same path again giving the same object.
    static bool UsesSecondDeadly(const TiaoRoad& ring) { return ring.deadRoad == kel::resources::Load("plantDeath/01"); }
};

TEST_F(TowerBuildTest, TheGameStartsWithThreeRings) {
    std::vector<TiaoRoad*> rings = Rings();
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_FLOAT_EQ(rings[0]->GetTransform().Position().y, 0.0f);
    EXPECT_FLOAT_EQ(rings[1]->GetTransform().Position().y, -3.5f);
    EXPECT_FLOAT_EQ(rings[2]->GetTransform().Position().y, -7.0f);
    EXPECT_EQ(TLevelManager::Instance->TCreateStage, 3);
    EXPECT_EQ(TLevelManager::Instance->TCurrentStage, 1);
    EXPECT_NE(Ball().Model(), nullptr) << "the selected ball model is in the ball";
}

struct LevelCase {
    int level;
    int rings;
};

TEST_F(TowerBuildTest, EachLevelBuildsItsRingCountAndEndsClosed) {
    // The counts fit 15 + level % 5: level 4 gives 19, level 5 drops back to 15 and level 6 gives
    // 16.
    const LevelCase cases[] = {{1, 16}, {2, 17}, {3, 18}, {4, 19}, {5, 15}, {6, 16}, {10, 15}};
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        std::vector<TiaoRoad*> rings = BuildWholeLevel(c.level);
        EXPECT_EQ(TLevelManager::Instance->TStageCount(), c.rings);
        EXPECT_EQ(TLevelManager::Instance->TCreateStage, c.rings);
        // Stops the test on a mismatch, because the loop below indexes rings up to this count. It
        // also relies on Rings() listing them from the top down.
        ASSERT_EQ(static_cast<int>(rings.size()), c.rings);
        for (int n = 1; n <= c.rings; ++n) {
            const TiaoRoad& ring = *rings[n - 1];
            EXPECT_FLOAT_EQ(ring.GetTransform().Position().y, -3.5f * static_cast<float>(n - 1)) << "ring " << n;
            EXPECT_EQ(ring.roadType == RoadType::End, n == c.rings) << "ring " << n;
            // Levels 1 and 2 throughout, and the first four rings of every level, are free of
            // chance. Later rings are drawn at random, so their kind is left to the test of the
            // shares.
            if (c.level <= 2 || n <= 4) {
                if (n < c.rings) {
                    EXPECT_EQ(ring.roadType, RoadType::Normal) << "ring " << n;
                }
                EXPECT_FALSE(UsesSecondDeadly(ring)) << "ring " << n;
            }
        }
    }
}

TEST_F(TowerBuildTest, StageCountIsComputedAndItsSetterOnlyStores) {
    TLevelManager::Instance->TCurrentLevel = 4;
    TLevelManager::Instance->TStageCount(99);
    // Level 4 still answers 15 + 4 = 19, so the stored 99 has no effect on the getter.
    EXPECT_EQ(TLevelManager::Instance->TStageCount(), 19);
}

TEST_F(TowerBuildTest, FromLevelThreeRingFiveOnMayMoveOrUseTheSecondDeadlyPiece) {
    kel::Random::Seed(77);
    int eligible = 0, moving = 0, second = 0, endSecond = 0;
    int ringFiveMoving = 0, ringFiveSecond = 0;  // the first ring that may: counted on its own
    // Rings 5 to 17 are eligible, 13 a build, which makes 7800 samples. The standard error is then
    // about 0.005 for both shares, so the tolerances below are over four times that. Fewer builds
    // would need wider ones.
    constexpr int kBuilds = 600;
    for (int build = 0; build < kBuilds; ++build) {
        std::vector<TiaoRoad*> rings = BuildWholeLevel(3);
        ASSERT_EQ(rings.size(), 18u);
        for (int n = 5; n <= 18; ++n) {
            const TiaoRoad& ring = *rings[n - 1];
            // The last ring is always an End ring and can never move, so counting it would pull
            // the moving share below one third.
            if (n == 18) {
                endSecond += UsesSecondDeadly(ring);  // drawn for the last ring too
                continue;
            }
            ++eligible;
            moving += ring.roadType == RoadType::Move;
            second += UsesSecondDeadly(ring);
            if (n == 5) {
                ringFiveMoving += ring.roadType == RoadType::Move;
                ringFiveSecond += UsesSecondDeadly(ring);
            }
        }
    }
    double moveShare = static_cast<double>(moving) / eligible;
    double secondShare = static_cast<double>(second) / eligible;
    // Tight enough to tell 1/5 from 1/6.
    EXPECT_NEAR(moveShare, 1.0 / 3.0, 0.025);
    EXPECT_NEAR(secondShare, 1.0 / 5.0, 0.02);
    // Ring five has only 600 samples, hence the wider tolerances. Counting it alone catches a rule
    // that starts one ring late, which the overall share would barely show.
    EXPECT_NEAR(static_cast<double>(ringFiveMoving) / kBuilds, 1.0 / 3.0, 0.08);
    EXPECT_NEAR(static_cast<double>(ringFiveSecond) / kBuilds, 1.0 / 5.0, 0.07);
    EXPECT_GT(endSecond, 0);
}

TEST_F(TowerBuildTest, NothingIsBuiltPastTheLastRing) {
    BuildWholeLevel(5);
    std::size_t standing = Rings().size();
    float next = TMap::Instance->NextRingHeight();
    TMap::Instance->TiaoCreateMapNext();
    EXPECT_EQ(Rings().size(), standing);
    // Exact equality is meant here: a call past the end must leave the height untouched, not
    // merely close.
    EXPECT_EQ(TMap::Instance->NextRingHeight(), next);
}

TEST_F(TowerBuildTest, RestartingTheBuilderStartsAgainAtTheTop) {
    // Brings the tower to seven rings, so a restart that left old ones standing would show more
    // than three.
    for (int i = 0; i < 4; ++i) TMap::Instance->TiaoCreateMapNext();
    TMap::Instance->ReStartGame();
    runner->Step();
    std::vector<TiaoRoad*> rings = Rings();
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_FLOAT_EQ(rings[0]->GetTransform().Position().y, 0.0f);
    EXPECT_EQ(TLevelManager::Instance->TCreateStage, 3);
}

}  // namespace
}  // namespace gametest
