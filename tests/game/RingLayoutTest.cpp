// How a ring lays out its pieces, seeded layout by seeded layout.
#include <algorithm>
#include <set>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "src/game/RoateMove.h"
#include "src/game/TiaoTiaoUpLimit.h"
#include "tests/game/GameFixture.h"

namespace gametest {
namespace {

// Rings made here pile up at the same spot until TearDown, unless a test destroys them itself.
class RingLayoutTest : public GameFixture {
protected:
    void SetUp() override { BootWithoutBall(); }

    // A ring laid out away from the tower, as the builder would lay it.
    TiaoRoad* MakeRing(RoadType type, unsigned seed, bool secondDeadly = false) {
        // The seed is set before anything random is drawn, so a type and seed name one layout.
        // Seeding after LoadGame would leave the layout to whatever ran before.
        kel::Random::Seed(seed);
        kel::SceneObject* obj = kel::Instantiate(kel::resources::Load("TiaoRoad"), nullptr);
        // The tower starts at height 0 and grows downwards, so 500 up keeps this ring clear of it.
        obj->transform.SetPosition({0, 500, 0});
        auto* ring = obj->GetComponent<TiaoRoad>();
        ring->LoadGame(type, kel::resources::Load("plant/00"),
                       kel::resources::Load(secondDeadly ? "plantDeath/01" : "plantDeath/00"), nullptr);
        made_.push_back(obj);
        return ring;
    }
    // Destroyed objects go at the end of the frame, so one more step is needed before they are
    // really gone.
    void TearDown() override {
        for (kel::SceneObject* obj : made_) kel::Destroy(obj);
        runner->Step();
    }

    // A gap is a null entry, not an absent one: at() throws if any of the keys 0 to 11 is missing,
    // so this also checks that the map is complete.
    static std::set<int> Removed(const TiaoRoad& ring) {
        std::set<int> removed;
        for (int k = 0; k < 12; ++k)
            if (!ring.Pieces().at(k)) removed.insert(k);
        return removed;
    }
    // Counts by tag among the children, so it also sees a deadly moving piece, which is not in
    // DeathPieces(). Children already marked destroyed but not yet detached are skipped.
    static int FailChildren(const TiaoRoad& ring) {
        int n = 0;
        for (auto& child : ring.Object().Children()) n += child->tag == "Fail" && !child->IsDestroyed();
        return n;
    }

    // Not owning. A test that destroys a ring itself must also take it out of here, or TearDown
    // destroys it a second time.
    std::vector<kel::SceneObject*> made_;
};

// The two lists split the positions 0 to 11 between them. The remaining ones are in ascending
// order because they are compared with GetItem() element by element.
struct GapCase {
    int pattern;
    std::set<int> removed;
    std::vector<int> remaining;
};

// Each row's pattern number is also its index, which lets a test look up kGapCases[pattern].
// Position 0 is open in every row; pattern 3, for example, opens 0 to 2 and 6 to 8, two gaps
// facing each other.
const GapCase kGapCases[] = {
    {0, {0}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {1, {0, 1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {2, {0, 1, 2, 3, 4}, {5, 6, 7, 8, 9, 10, 11}},
    {3, {0, 1, 2, 6, 7, 8}, {3, 4, 5, 9, 10, 11}},
    {4, {0, 1, 4, 5, 8, 9}, {2, 3, 6, 7, 10, 11}},
};

// Only an exact match counts. Callers must rule out -1 before using the result as an index.
int PatternOf(const std::set<int>& removed) {
    for (const GapCase& c : kGapCases)
        if (c.removed == removed) return c.pattern;
    return -1;
}

TEST_F(RingLayoutTest, NormalRingsUseEveryGapPatternWithDeadlyPiecesOnlyOnPieces) {
    std::set<int> patterns, deadlyCounts;
    bool sharedPosition = false;
    // The checks after the loop need every pattern, every deadly count and one shared position to
    // turn up at least once, so cutting the number of seeds can make them fail with no change in
    // the ring code.
    for (unsigned seed = 1; seed <= 150; ++seed) {
        TiaoRoad* ring = MakeRing(RoadType::Normal, seed);
        std::set<int> removed = Removed(*ring);
        int pattern = PatternOf(removed);
        // Has to stop the test, since pattern indexes kGapCases just below.
        ASSERT_GE(pattern, 0) << "seed " << seed << ": no gap pattern removes these positions";
        patterns.insert(pattern);
        EXPECT_EQ(ring->GetItem(), kGapCases[pattern].remaining) << "seed " << seed;

        std::vector<int> deadly = DeadlyPositions(*ring);
        ASSERT_GE(deadly.size(), 1u);
        ASSERT_LE(deadly.size(), 3u);
        deadlyCounts.insert(static_cast<int>(deadly.size()));
        for (int k : deadly) EXPECT_FALSE(removed.contains(k)) << "seed " << seed << ": deadly piece over the gap";
        // A set drops repeats: positions 4, 4, 9 leave two entries out of three, so the sizes
        // differ and sharing has been seen.
        sharedPosition |= std::set<int>(deadly.begin(), deadly.end()).size() < deadly.size();
        EXPECT_EQ(ring->MovePiece(), nullptr);
        for (auto& [k, piece] : ring->Pieces())
            if (piece) {
                EXPECT_EQ(PositionOf(*piece), k) << "piece laid at the wrong sector";
            }
    }
    EXPECT_EQ(patterns, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(deadlyCounts, (std::set<int>{1, 2, 3}));
    EXPECT_TRUE(sharedPosition) << "two deadly pieces may share a position";
}

// The moving piece is tracked apart from the fixed ones: it must appear in neither map, and
// MoveArg() gives the position where it starts.
TEST_F(RingLayoutTest, MoveRingsUsePatternsOneToThreeAndASwingingPiece) {
    std::set<int> patterns, deadlyStarts;
    int safeMoving = 0;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        TiaoRoad* ring = MakeRing(RoadType::Move, seed);
        int pattern = PatternOf(Removed(*ring));
        ASSERT_TRUE(pattern >= 1 && pattern <= 3) << "seed " << seed << ": pattern " << pattern;
        patterns.insert(pattern);

        kel::SceneObject* moving = ring->MovePiece();
        ASSERT_NE(moving, nullptr);
        EXPECT_NE(moving->GetComponent<RoateMove>(), nullptr);
        EXPECT_EQ(PositionOf(*moving), ring->MoveArg());
        for (auto& [k, piece] : ring->DeathPieces()) EXPECT_NE(piece, moving);
        for (auto& [k, piece] : ring->Pieces()) EXPECT_NE(piece, moving);
        if (moving->tag == "Fail") {
            deadlyStarts.insert(ring->MoveArg());
        } else {
            ++safeMoving;
            // Every gap pattern opens position 0, so a safe piece starting there covers part of a
            // gap instead of lying on a fixed piece.
            EXPECT_EQ(ring->MoveArg(), 0) << "a safe moving piece starts on the gap at 0";
        }
    }
    EXPECT_EQ(patterns, (std::set<int>{1, 2, 3}));
    EXPECT_GT(safeMoving, 0);
    // Six different starts out of twelve is a loose bound: it rules out a fixed start or a narrow
    // range without needing every position to be drawn.
    EXPECT_GE(deadlyStarts.size(), 6u) << "a deadly moving piece may start anywhere";
}

// GetItem() with all 12 positions means no gap. FailChildren looks at the children themselves, so
// it would catch a deadly piece that the maps do not list.
TEST_F(RingLayoutTest, EndRingsAreClosed) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        TiaoRoad* ring = MakeRing(RoadType::End, seed);
        EXPECT_EQ(ring->GetItem().size(), 12u);
        EXPECT_TRUE(DeadlyPositions(*ring).empty());
        EXPECT_EQ(ring->MovePiece(), nullptr);
        EXPECT_EQ(FailChildren(*ring), 0);
    }
}

TEST_F(RingLayoutTest, StartSpinStaysWithinHalfATurn) {
    // Both start beyond the range expected of a yaw, so the first ring replaces them both.
    float lowest = 360, highest = -360;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        float yaw = YawOf(MakeRing(RoadType::Normal, seed)->GetTransform().Rotation());
        lowest = std::min(lowest, yaw);
        highest = std::max(highest, yaw);
    }
    // The first two limits bound the range, with 0.01 for rounding. The next two demand spread, so
    // a spin that is fixed or covers only part of the half turn fails as well.
    EXPECT_GE(lowest, -0.01f);
    EXPECT_LE(highest, 180.01f);
    EXPECT_LT(lowest, 20.0f);
    EXPECT_GT(highest, 160.0f);
}

TEST_F(RingLayoutTest, MovingPieceCreepsThirtyDegreesBackEveryNineSeconds) {
    TiaoRoad* ring = MakeRing(RoadType::Move, 7);
    kel::SceneObject* moving = ring->MovePiece();
    glm::quat start = moving->transform.Rotation();
    // Multiplying by the inverse of the start rotation leaves only the turn made since then, so
    // the piece's starting position does not matter.
    auto turned = [&] { return YawOf(moving->transform.Rotation() * glm::inverse(start)); };

    runner->RunFor(9);
    // 30 degrees in 9 seconds is about 3.3 a second. The tolerance doubles with the second stretch
    // because the error of each frame adds up.
    EXPECT_NEAR(turned(), -30.0f, 0.6f);
    runner->RunFor(9);
    EXPECT_NEAR(turned(), -60.0f, 1.2f);

    float before = turned();
    kel::Time::SetTimeScale(0);
    runner->RunFor(1);
    EXPECT_FLOAT_EQ(turned(), before) << "the swing stands still at time scale 0";
    // The time scale is global, so it is put back for whatever runs next. The check above is an
    // EXPECT, which lets the test get here even when it fails.
    kel::Time::SetTimeScale(1);
}

TEST_F(RingLayoutTest, RevivingRemovesFixedDeadlyPiecesOnly) {
    TiaoRoad* ring = nullptr;
    // Tries seeds until the moving piece is deadly; the null test comes first because no ring
    // exists on the first pass. Rings passed over stay in made_ for TearDown.
    for (unsigned seed = 1; !ring || ring->MovePiece()->tag != "Fail"; ++seed) ring = MakeRing(RoadType::Move, seed);
    std::size_t pieces = ring->GetItem().size();
    std::size_t deadlyKeys = ring->DeathPieces().size();

    ring->Relife();
    runner->Step();
    EXPECT_EQ(FailChildren(*ring), 1) << "only the deadly moving piece is left";
    EXPECT_EQ(ring->MovePiece()->tag, "Fail");
    EXPECT_EQ(ring->GetItem().size(), pieces);
    EXPECT_EQ(ring->DeathPieces().size(), deadlyKeys) << "entries stay, emptied";
    EXPECT_TRUE(DeadlyPositions(*ring).empty());
}

// Emptying a ring has two effects: its children go, and the builder lays one more ring. The ring
// object itself stays, so the number of standing rings rises by exactly one.
TEST_F(RingLayoutTest, EmptiedRingAsksForTheNextFloorAndStays) {
    TiaoRoad* ring = MakeRing(RoadType::Normal, 3);
    int built = TLevelManager::Instance->TCreateStage;
    std::size_t standing = Rings().size();

    ring->TiaoResetNewPiece();
    runner->Step();
    EXPECT_EQ(ring->Object().ChildCount(), 0u);
    EXPECT_FALSE(ring->Object().IsDestroyed());
    EXPECT_TRUE(ring->GetItem().empty());
    EXPECT_EQ(TLevelManager::Instance->TCreateStage, built + 1);
    EXPECT_EQ(Rings().size(), standing + 1);

    // The deadly pieces are gone with the rest: a revive of this ring touches nothing.
    ring->Relife();
    runner->Step();
    EXPECT_EQ(ring->Object().ChildCount(), 0u);
}

TEST_F(RingLayoutTest, TheRayTestEmptiesItsRingOnlyWhileItsRayHitsNothing) {
    struct Case {
        bool blocked;
        bool emptied;
    };
    for (Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.blocked ? "blocked" : "open");
        TiaoRoad* ring = MakeRing(RoadType::End, 11);  // closed, nothing raised above its top
        // Undoes the random start spin, so that forward is known and the wall below really lies
        // across the ray.
        ring->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
        ring->Object().AddComponent<TiaoTiaoUpLimit>();
        kel::SceneObject* wall = nullptr;
        if (c.blocked) {
            // Across the ray: it starts 2 in front of the ring and runs back along -forward.
            wall = kel::CreateObject("wall");
            wall->transform.SetPosition(ring->GetTransform().Position() + glm::vec3(0, 0.1f, 0));
            wall->AddComponent<kel::BoxCollider>()->size = {8, 0.5f, 0.5f};
        }
        int built = TLevelManager::Instance->TCreateStage;
        // Drops what building the ring may have logged, so only the two frames below are counted.
        log.Clear();
        // Two frames show that the test repeats: an open ray resets the ring in each of them, even
        // though it is already empty in the second, so two more floors are built.
        runner->Step(2);
        EXPECT_EQ(ring->GetItem().empty(), c.emptied);
        EXPECT_EQ(log.Count("Change pos"), c.emptied ? 2 : 0) << "once per frame";
        EXPECT_EQ(TLevelManager::Instance->TCreateStage, built + (c.emptied ? 2 : 0));
        if (wall) kel::Destroy(wall);
        kel::Destroy(&ring->Object());
        // The ring was destroyed just above, so TearDown must not see it again. The step after
        // this clears ring and wall away before the next case casts its ray.
        made_.clear();
        runner->Step();
    }
}

}  // namespace
}  // namespace gametest
