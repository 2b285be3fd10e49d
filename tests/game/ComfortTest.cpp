// Less motion on the real game: a smash still shatters and a death still
// splats, but nothing shakes or flashes and the level-up's confetti is a few
// bits; and where the setting comes from (the system, a flag, the store).
#include <gtest/gtest.h>

#include "content/common/Comfort.h"
#include "content/common/Contrast.h"
#include "content/scenes/TowerScene.h"
#include "content/effects/CameraShake.h"
#include "content/effects/FeelSwitches.h"
#include "content/effects/Shatter.h"
#include "content/ui/LevelUpCelebration.h"
#include "engine/platform/PrefStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "src/game/TiaoRoad.h"
#include "src/game/TiaoTiaoColorManager.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "src/ui/UIManager.h"
#include "tests/game/GameFixture.h"

namespace gametest {
namespace {

namespace comfort = content::comfort;

class ComfortTest : public GameFixture {
protected:
    ComfortTest() { Reset(); }
    ~ComfortTest() override { Reset(); }
    static void Reset() {
        kel::Prefs::DeleteKey(comfort::kReducedMotionKey);
        kel::Prefs::DeleteKey(comfort::kHighContrastKey);
        comfort::SetFlags(false, false);
        comfort::SetSystemReducedMotion(false);
        comfort::Load();
    }
    // The pieces' colours and the deadly pieces' rims as high contrast on or off wants them.
    static void ExpectTowerDrawn(bool high) {
        auto* colors = TiaoTiaoColorManager::Instance;
        ASSERT_NE(colors, nullptr);
        const content::ColorSet& set = content::TowerColorSets().at(static_cast<std::size_t>(colors->ColorId()));
        content::ColorSet want = high ? content::contrast::HighContrastSet(set) : set;
        EXPECT_EQ(colors->PieceMaterila->color, want.piece) << high;
        EXPECT_EQ(colors->FailPieceMaterila->color, want.failPiece) << high;
        EXPECT_EQ(kel::ForcedTextContrast().full, high) << "every label black or white with the other as its rim";
        int deadly = 0, rims = 0;
        for (TiaoRoad* ring : Rings())
            for (auto& piece : ring->Object().Children())
                if (piece->tag == "Fail") {
                    ++deadly;
                    kel::SceneObject* rim = piece->FindChild("DeadlyEdge");
                    rims += rim && rim->GetComponent<kel::MeshRenderer>() &&
                            rim->GetComponent<kel::MeshRenderer>()->material->color == content::contrast::kDeadlyEdge;
                }
        EXPECT_GT(deadly, 0);
        EXPECT_EQ(rims, high ? deadly : 0) << high;
    }
    int ConfettiShown(kel::SceneObject& panel) {
        int n = 0;
        for (auto& child : panel.Children()) n += child->name == "Confetti" && child->ActiveSelf();
        return n;
    }
};

TEST_F(ComfortTest, WithLessMotionASmashShattersWithoutAFlashOrAShake) {
    comfort::SetFlags(true, false);
    Boot();
    kel::SceneObject* effects = engine->ActiveScene()->FindRoot("Effects");
    ASSERT_NE(effects, nullptr);
    auto& shatter = *effects->GetComponent<content::Shatter>();
    PlanASmashOfTheFourthRing();
    ASSERT_TRUE(RunUntil([this] { return Ball().ThrowCount == 3; }));
    ASSERT_TRUE(RunUntil([this] { return RingNumber(4) == nullptr; })) << "ring 4 was never smashed";
    EXPECT_GT(shatter.Flying(), 5) << "its pieces still fly";
    EXPECT_FALSE(content::CameraShake::Instance->Shaking());
    EXPECT_FALSE(shatter.flash->Object().ActiveSelf() && shatter.flash->color.a > 0);
}

TEST_F(ComfortTest, WithLessMotionADeathNeitherShakesNorFlashes) {
    comfort::SetSystemReducedMotion(true);
    Boot();
    kel::SceneObject* effects = kel::FindObject("EffectsCanvas");
    ASSERT_TRUE(effects && effects->FindDescendant("DeathEdges"));
    auto* edges = effects->FindDescendant("DeathEdges")->GetComponent<kel::Image>();
    TiaoTiaoGameManager::Instance->TiaoStartGame();
    plan = {{1, Under::Deadly}};
    ASSERT_TRUE(RunUntil([] { return TiaoTiaoGameManager::IsGameOver; }));
    for (int frame = 0; frame < 20; ++frame) {
        EXPECT_FALSE(content::CameraShake::Instance->Shaking()) << frame;
        EXPECT_FALSE(edges->Object().ActiveSelf() && edges->color.a > 0) << frame;
        runner->Step();
    }
}

TEST_F(ComfortTest, WithLessMotionTheLevelUpKeepsAFewConfetti) {
    for (bool still : {false, true}) {
        comfort::SetFlags(still, false);
        Boot();
        TiaoTiaoGameManager::Instance->LevelUp();
        runner->Step();
        kel::SceneObject* panel = UIManager::Instance->LevelUpPanel;
        ASSERT_TRUE(panel->ActiveInHierarchy());
        EXPECT_EQ(ConfettiShown(*panel),
                  still ? content::LevelUpCelebration::kSmallConfetti : content::LevelUpCelebration::kConfetti);
        runner->RunFor(2.5);
        EXPECT_EQ(ConfettiShown(*panel), 0) << "all gone by the end, either way";
    }
}

// Any one source turns less motion on; the stored setting lives under its own
// key, outlives the run, and leaves every other value alone.
TEST_F(ComfortTest, AnySourceAsksForLessMotionAndTheStoredOneIsKept) {
    struct Case {
        bool system, flag, stored;
    };
    const Case cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {false, false, true}};
    Boot();  // the effects follow from here on
    kel::Prefs::SetInt("tLevel", 4);
    for (const Case& c : cases) {
        comfort::SetSystemReducedMotion(c.system);
        comfort::SetFlags(c.flag, false);
        comfort::StoreReducedMotion(c.stored);
        bool on = c.system || c.flag || c.stored;
        EXPECT_EQ(comfort::ReducedMotion(), on);
        EXPECT_EQ(content::Feel().shake, !on);
        EXPECT_EQ(content::Feel().flashes, !on);
        EXPECT_EQ(content::Feel().cameraEase, !on);
        EXPECT_EQ(kel::Prefs::GetInt("comfortReducedMotion", -1), c.stored ? 1 : 0);
    }
    comfort::StoreHighContrast(true);
    comfort::SetFlags(false, false);
    comfort::SetSystemReducedMotion(false);
    comfort::Load();  // a later run
    EXPECT_TRUE(comfort::ReducedMotion());
    EXPECT_TRUE(comfort::HighContrast());
    EXPECT_EQ(kel::Prefs::GetInt("comfortHighContrast", -1), 1);
    EXPECT_EQ(kel::Prefs::GetInt("tLevel", 0), 4);
}

// High contrast: in every colour set the deadly pieces are black and the safe
// ones light, at least 7:1 apart (the sets' own colours are as little as
// 3.3:1), and each deadly piece wears a bright rim; without it the sets are
// painted as they are.
TEST_F(ComfortTest, HighContrastDrawsDeadlyBlackAndSafeLightInEveryColourSet) {
    for (const content::ColorSet& set : content::TowerColorSets()) {
        content::ColorSet shown = content::contrast::HighContrastSet(set);
        EXPECT_GE(content::contrast::Ratio(shown.piece, shown.failPiece), content::contrast::kGoal);
        EXPECT_EQ(shown.failPiece, content::contrast::kDeadly);
        EXPECT_EQ(shown.background, set.background) << "only the pieces change";
        EXPECT_EQ(shown.ball, set.ball);
    }
    for (bool high : {false, true}) {
        comfort::SetFlags(false, high);
        Boot();
        ExpectTowerDrawn(high);
    }
}

// Turned on or off from the settings panel, high contrast shows on the tower
// at once, in the colour set it has, and on the rings built after.
TEST_F(ComfortTest, AChangeOfHighContrastRecolorsTheStandingTowerAtOnce) {
    Boot();
    const int set = TiaoTiaoColorManager::Instance->ColorId();
    for (bool high : {true, false, true}) {
        SCOPED_TRACE(high ? "turned on" : "turned off");
        comfort::StoreHighContrast(high);
        runner->Step();
        EXPECT_EQ(TiaoTiaoColorManager::Instance->ColorId(), set);
        ExpectTowerDrawn(high);
    }
    TiaoTiaoGameManager::Instance->TiaoStartGame();
    plan = {{1, Under::Gap}, {2, Under::Gap}, {3, Under::Safe}};
    ASSERT_TRUE(RunUntil([] { return RingNumber(5) != nullptr; })) << "no ring built";
    ExpectTowerDrawn(true);
}

}  // namespace
}  // namespace gametest
