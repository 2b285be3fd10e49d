// Camera, sounds, splashes and colours while the ball plays.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "content/effects/BallFeel.h"
#include "content/effects/BallSquash.h"
#include "content/effects/CameraShake.h"
#include "content/effects/DeathMoment.h"
#include "content/effects/DeathSplat.h"
#include "content/effects/FallStretch.h"
#include "content/ui/LevelCompleteTexts.h"
#include "content/ui/LevelScoreCount.h"
#include "engine/ui/RectTransform.h"
#include "src/game/PlayEvents.h"
#include "content/ui/LevelUpCelebration.h"
#include "content/effects/ScoreFeedback.h"
#include "content/effects/Shatter.h"
#include "content/effects/SplashLife.h"
#include "content/scenes/TowerScene.h"
#include "content/ui/Outline.h"
#include "content/ui/ProgressFill.h"
#include "engine/render/Animator.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/platform/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "src/game/GameData.h"
#include "src/game/TLevelManager.h"
#include "src/game/TMap.h"
#include "src/game/TiaoRoad.h"
#include "src/game/TiaoSoundManager.h"
#include "src/game/TiaoTiaoBolt.h"
#include "src/game/TiaoTiaoCameraFollow.h"
#include "src/game/TiaoTiaoColorManager.h"
#include "src/ui/TUIShop.h"
#include "src/ui/UIManager.h"
#include "src/data/TGameData.h"
#include "content/generators/BallModels.h"
#include "tests/game/GameFixture.h"

namespace gametest {
namespace {

class PlayFeelTest : public GameFixture {
protected:
    kel::Transform& CameraTransform() { return kel::Camera::Main()->GetTransform(); }
    int Count(const std::string& clip) const {
        auto names = audio->ClipNames();
        return static_cast<int>(std::count(names.begin(), names.end(), clip));
    }
    // The "+N" feedback of the loaded scene (null before a boot).
    content::ScoreFeedback* Feedback() {
        kel::SceneObject* holder = engine->ActiveScene()->FindRoot("ScoreFeedback");
        return holder ? holder->GetComponent<content::ScoreFeedback>() : nullptr;
    }
    // The "+N" labels up now.
    static int PointsShown(const content::ScoreFeedback& feedback) {
        int n = 0;
        for (kel::Text* label : feedback.labels) n += label->Object().ActiveSelf();
        return n;
    }
    // Splashes left on the pieces of a ring.
    static std::vector<kel::SceneObject*> Splashes(const TiaoRoad& ring) {
        std::vector<kel::SceneObject*> out;
        for (auto& piece : ring.Object().Children())
            for (auto& child : piece->Children())
                if (child->GetComponent<TiaoTiaoBolt>()) out.push_back(child.get());
        return out;
    }
};

// Right on the ball, as the rules have it, without the play feedback.
TEST_F(PlayFeelTest, TheCameraFollowsOnlyWhileTheBallFallsThroughARing) {
    content::SetPlayFeedback(false);
    Boot();
    content::SetPlayFeedback(true);
    plan = {{1, Under::Safe}};
    runner->RunFor(0.5);
    glm::vec3 resting = CameraTransform().Position();
    runner->RunFor(2);
    EXPECT_GE(Count("bounce"), 2);
    EXPECT_EQ(CameraTransform().Position(), resting) << "bounces never move the camera";

    plan = {{1, Under::Gap}, {2, Under::Safe}};
    float followY = kel::Camera::Main()->GetComponent<TiaoTiaoCameraFollow>()->fllowY;
    int followed = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (Ball().IsFly) {
            ++followed;
            glm::vec3 c = CameraTransform().Position();
            EXPECT_EQ(c.x, 0.0f);
            EXPECT_EQ(c.z, -8.0f);
            EXPECT_FLOAT_EQ(c.y, BallY() + followY);
        }
        return followed > 0 && !Ball().IsFly;
    }));
    glm::vec3 landed = CameraTransform().Position();
    EXPECT_LT(landed.y, resting.y - 3.0f) << "the camera came down with the ball";
    runner->RunFor(1.5);
    EXPECT_EQ(CameraTransform().Position(), landed) << "it stops at the next bounce";
}

// With it the camera eases: no jump in the frame a ring is passed, close
// behind the ball through the fall, and a soft stop where the follow ends.
TEST_F(PlayFeelTest, TheEasedCameraNeverJumpsAndSettlesAfterTheLanding) {
    Boot();
    auto* follow = kel::Camera::Main()->GetComponent<TiaoTiaoCameraFollow>();
    ASSERT_GT(follow->easeSeconds, 0);
    plan = {{1, Under::Safe}};
    runner->RunFor(2);
    const glm::vec3 resting = CameraTransform().Position();
    runner->RunFor(1);
    EXPECT_EQ(CameraTransform().Position(), resting) << "bounces never move the camera";

    plan = {{1, Under::Gap}, {2, Under::Safe}};
    float last = resting.y, largestStep = 0, behind = 0;
    bool wasFlying = false;
    ASSERT_TRUE(RunUntil([&] {
        const float y = CameraTransform().Position().y;
        if (!wasFlying && Ball().IsFly) {
            EXPECT_LT(std::fabs(y - last), 0.1f) << "the frame the ring is passed";
        }
        largestStep = std::max(largestStep, std::fabs(y - last));
        if (Ball().IsFly) behind = std::max(behind, y - (BallY() + follow->fllowY));
        last = y;
        bool landed = wasFlying && !Ball().IsFly;
        wasFlying = wasFlying || Ball().IsFly;
        return landed;
    }));
    EXPECT_LT(largestStep, 0.45f) << "no frame moves it by more than the ball falls";
    EXPECT_LT(behind, 1.5f) << "close behind the ball";
    runner->RunFor(0.6);
    const glm::vec3 settled = CameraTransform().Position();
    EXPECT_LT(settled.y, resting.y - 3.0f) << "it came down the ring";
    EXPECT_EQ(settled.x, 0.0f);
    EXPECT_EQ(settled.z, -8.0f);
    runner->RunFor(1.0);
    EXPECT_EQ(CameraTransform().Position(), settled) << "and then stands still through the bounces";
}

// A bounce: the body is thrown at the contact, but the model stays planted
// with its bottom on the piece, squashed, for the next frames, then catches
// up stretched and is round and home again before the top of the flight.
TEST_F(PlayFeelTest, TheBallSquashesFromItsBottomAtContactThenStretches) {
    Boot();
    plan = {{1, Under::Safe}};
    const int before = Count("bounce");
    ASSERT_TRUE(RunUntil([&] { return Count("bounce") > before; }));
    kel::Transform& model = *Ball().BallAnim->target;
    const float contact = BallY() - content::kBallRadius;
    int planted = 0;
    float tallest = 0;
    for (int frame = 0; frame < 18; ++frame) {
        runner->Step();
        const float bottom = model.Position().y - content::kBallRadius * model.LocalScale().y;
        if (frame < 2) {
            SCOPED_TRACE(frame);
            EXPECT_GT(BallY() - content::kBallRadius, contact + 0.05f) << "the body is on its way up";
            EXPECT_NEAR(bottom, contact, 0.03f) << "the model's bottom stays on the piece";
            EXPECT_LT(model.LocalScale().y, 0.9f) << "squashed";
            EXPECT_GT(model.LocalScale().x, 1.04f);
        }
        planted += std::fabs(bottom - contact) < 0.03f;
        tallest = std::max(tallest, model.LocalScale().y);
    }
    EXPECT_LE(planted, 4) << "two or three frames, not a stall";
    EXPECT_GT(tallest, 1.08f) << "stretched on the way up";
    runner->RunFor(0.3);
    EXPECT_EQ(model.LocalScale(), glm::vec3(1));
    EXPECT_EQ(model.LocalPosition(), glm::vec3(0));
}

TEST_F(PlayFeelTest, WithSoundOffBouncesAndRingsAreSilentUntilItIsOn) {
    kel::Prefs::SetInt("sound", 0);
    Boot();
    plan = {{1, Under::Gap}, {2, Under::Safe}};
    ASSERT_TRUE(RunUntil([] { return TGameData::Instance->TScore() == 1; }));
    runner->RunFor(2);
    EXPECT_TRUE(audio->Log().empty());

    GameData::Instance->Sound(true);
    int before = Count("bounce");
    ASSERT_TRUE(RunUntil([&] { return Count("bounce") > before; }, 2)) << "the next bounce is heard";
}

// The moments the rules announce are heard only with the sound on too: a
// smash, a death and a revive in a game with it off stay silent.
TEST_F(PlayFeelTest, WithSoundOffASmashADeathAndAReviveAreSilent) {
    kel::Prefs::SetInt("sound", 0);
    Boot();
    TiaoTiaoGameManager::Instance->TiaoStartGame();
    plan = {{1, Under::Gap}, {2, Under::Gap}, {3, Under::Gap}, {4, Under::Safe}, {5, Under::Deadly}};
    ASSERT_TRUE(RunUntil([] { return TiaoTiaoGameManager::IsGameOver; }));
    EXPECT_EQ(RingNumber(4), nullptr) << "ring 4 was never smashed";
    TiaoTiaoGameManager::Instance->ReLife();
    runner->RunFor(0.5);
    EXPECT_TRUE(audio->Log().empty());
}

TEST_F(PlayFeelTest, BreakSoundsCountTheRingsOfAFallAndRepeatTheLast) {
    Boot();
    struct Case {
        int index;
        const char* clip;
    };
    for (Case c : {Case{0, "break0"}, Case{3, "break3"}, Case{7, "break7"}, Case{8, "break7"}, Case{40, "break7"}}) {
        audio->Clear();
        TiaoSoundManager::Instance->PlayBreak(c.index);
        EXPECT_EQ(audio->ClipNames(), std::vector<std::string>{c.clip}) << "index " << c.index;
        EXPECT_EQ(audio->Log().front().pitch, 1.0f) << "the scale stays in tune";
    }
    // A long fall's chimes, the repeated last one too, step across the middle.
    std::vector<float> pans;
    for (int i = 6; i < 10; ++i) {
        audio->Clear();
        TiaoSoundManager::Instance->PlayBreak(i);
        pans.push_back(audio->Log().front().pan);
    }
    for (std::size_t k = 1; k < pans.size(); ++k) EXPECT_NE(pans[k], pans[k - 1]) << k;
    for (float pan : pans) EXPECT_LE(std::abs(pan), 0.2f);
}

// Bounces come every half second: no two in a row sound alike, each a little
// off the middle and within a semitone of its own pitch, some left and some
// right, some higher and some lower. The other sounds play as made.
TEST_F(PlayFeelTest, RepeatedBouncesArePlacedAndTunedALittleDifferentlyEachTime) {
    Boot();
    plan = {{1, Under::Safe}};
    ASSERT_TRUE(RunUntil([&] { return Count("bounce") >= 10; }, 10));
    const float semitone = std::exp2(1.0f / 12.0f);
    std::vector<kel::RecordingAudioBackend::Played> bounces;
    for (const auto& played : audio->Log())
        if (played.clip == "bounce") bounces.push_back(played);
    bool left = false, right = false, higher = false, lower = false;
    for (std::size_t k = 0; k < bounces.size(); ++k) {
        SCOPED_TRACE(k);
        const auto& b = bounces[k];
        EXPECT_LE(std::abs(b.pan), 0.3f);
        EXPECT_LE(b.pitch, semitone);
        EXPECT_GE(b.pitch, 1.0f / semitone);
        left |= b.pan < 0, right |= b.pan > 0, higher |= b.pitch > 1, lower |= b.pitch < 1;
        if (k > 0) {
            EXPECT_TRUE(b.pan != bounces[k - 1].pan || b.pitch != bounces[k - 1].pitch) << "twice alike";
        }
    }
    EXPECT_TRUE(left && right && higher && lower);

    audio->Clear();
    TiaoSoundManager::Instance->PlaySmash();
    TiaoSoundManager::Instance->PlayGameOver();
    TiaoSoundManager::Instance->PlayLevelUp();
    TiaoSoundManager::Instance->PlayRevive();
    ASSERT_EQ(audio->Log().size(), 4u);
    for (const auto& played : audio->Log()) {
        EXPECT_EQ(played.pan, 0.0f) << played.clip;
        EXPECT_EQ(played.pitch, 1.0f) << played.clip;
    }
}

TEST_F(PlayFeelTest, EveryBounceLeavesOneOpaqueSplashOnThePieceHit) {
    Boot();
    plan = {{1, Under::Safe}};
    runner->RunFor(0.2);
    TiaoTiaoColorManager::BallColor.a = 0.25f;  // whatever the alpha, the splash is opaque
    int before = Count("bounce");
    runner->RunFor(3);
    TiaoRoad& ring = *RingNumber(1);
    int bounces = Count("bounce") - before;
    std::vector<kel::SceneObject*> splashes = Splashes(ring);
    ASSERT_GE(bounces, 3);
    ASSERT_EQ(static_cast<int>(splashes.size()), Count("bounce"));

    kel::SceneObject* last = splashes.back();
    glm::vec3 p = last->Parent()->transform.Position();
    glm::vec3 s = last->transform.Position();
    EXPECT_NEAR(s.x, p.x, 1e-4f);
    EXPECT_NEAR(s.y, p.y + 0.01f, 1e-4f);
    EXPECT_NEAR(s.z, p.z - 1.5f, 1e-4f);
    EXPECT_EQ(PositionOf(*last->Parent()), PositionUnderBall(ring)) << "on the piece under the ball";
    const kel::Color& ball = TiaoTiaoColorManager::BallColor;
    EXPECT_EQ(last->GetComponent<kel::SpriteRenderer>()->color, (kel::Color{ball.r, ball.g, ball.b, 1}));
}

// A long idle start screen: the newest few splashes stay, older ones shrink away.
TEST_F(PlayFeelTest, SplashesDoNotPileUp) {
    Boot();
    plan = {{1, Under::Safe}};
    runner->RunFor(90);
    ASSERT_GT(Count("bounce"), 60);
    std::vector<kel::SceneObject*> splashes = Splashes(*RingNumber(1));
    EXPECT_LE(splashes.size(), content::SplashLife::kKept + 1) << "one may still be shrinking";
    EXPECT_GE(splashes.size(), content::SplashLife::kKept);
    EXPECT_LE(content::SplashLife::Live(), content::SplashLife::kKept + 1);
    // The one on the piece under the ball, the newest, stands at full size.
    EXPECT_FALSE(splashes.back()->GetComponent<content::SplashLife>()->Fading());
}

// A splash that has faded out lies under its piece, inactive, and the next
// bounce uses it again at full size as the newest; none is destroyed, so a
// bounce builds nothing new.
TEST_F(PlayFeelTest, AFadedSplashServesTheNextBounceAgain) {
    struct DestroyWatch final : kel::Behaviour {
        // Shared: the scene, and this watch with it, goes after the test's locals.
        std::shared_ptr<bool> destroyed = std::make_shared<bool>(false);
        void OnDestroy() override { *destroyed = true; }
    };
    Boot();
    plan = {{1, Under::Safe}};
    TiaoRoad& ring = *RingNumber(1);
    ASSERT_TRUE(runner->StepUntil([&] { return !Splashes(ring).empty(); }, 300));
    kel::SceneObject* first = Splashes(ring).front();
    const glm::vec3 size = first->transform.LocalScale();
    std::shared_ptr<bool> destroyed = first->AddComponent<DestroyWatch>()->destroyed;

    ASSERT_TRUE(runner->StepUntil([&] { return *destroyed || !first->ActiveSelf(); }, 1200))
        << "the first splash never faded";
    ASSERT_FALSE(*destroyed) << "a faded splash is kept for the next bounce";
    int bounces = Count("bounce");
    ASSERT_TRUE(runner->StepUntil([&] { return Count("bounce") > bounces; }, 300));
    EXPECT_TRUE(first->ActiveSelf()) << "the next bounce takes the splash set aside";
    EXPECT_EQ(Splashes(ring).back(), first) << "as the newest";
    EXPECT_FALSE(first->GetComponent<content::SplashLife>()->Fading());
    EXPECT_EQ(first->transform.LocalScale(), size);

    runner->RunFor(20);
    EXPECT_FALSE(*destroyed);
    EXPECT_LE(Splashes(ring).size(), content::SplashLife::kKept + 1) << "every bounce used one of the same few";
}

// The splashes are made when the scene loads, waiting inactive: the first
// bounces of a game take those (each tinted when first used) and build none.
TEST_F(PlayFeelTest, TheFirstBouncesTakeSplashesMadeWhenTheSceneLoaded) {
    Boot();
    kel::SceneObject* pool = engine->ActiveScene()->FindRoot("SplashPool");
    ASSERT_NE(pool, nullptr);
    std::vector<kel::SceneObject*> made;
    for (auto& child : pool->Children()) {
        EXPECT_FALSE(child->ActiveSelf());
        made.push_back(child.get());
    }
    ASSERT_EQ(made.size(), content::SplashPool::kAhead);
    EXPECT_EQ(content::SplashLife::Live(), 0u);

    plan = {{1, Under::Safe}};
    TiaoRoad& ring = *RingNumber(1);
    ASSERT_TRUE(runner->StepUntil([&] { return Splashes(ring).size() > content::SplashLife::kKept; }, 3000));
    const kel::Color& ball = TiaoTiaoColorManager::BallColor;
    for (kel::SceneObject* splash : Splashes(ring)) {
        EXPECT_NE(std::find(made.begin(), made.end(), splash), made.end()) << "a splash built during play";
        if (!splash->ActiveSelf()) continue;
        EXPECT_EQ(splash->GetComponent<kel::SpriteRenderer>()->color, (kel::Color{ball.r, ball.g, ball.b, 1}));
    }
}

// A smash shatters the ring: its pieces fly off and are gone in half a
// second, with a flash and a short shake; the ring itself goes at once.
TEST_F(PlayFeelTest, ASmashShattersTheRingWithAFlashAndAShake) {
    Boot();
    kel::SceneObject* effects = engine->ActiveScene()->FindRoot("Effects");
    ASSERT_NE(effects, nullptr);
    auto& shatter = *effects->GetComponent<content::Shatter>();
    PlanASmashOfTheFourthRing();
    ASSERT_TRUE(RunUntil([this] { return Ball().ThrowCount == 3; }));
    ASSERT_TRUE(RunUntil([this] { return RingNumber(4) == nullptr; })) << "ring 4 was never smashed";
    EXPECT_GT(shatter.Flying(), 5) << "its pieces fly";
    // They tumble and show their undersides, which the tower's own pieces leave out.
    for (const auto& shard : effects->Children()) {
        if (!shard->ActiveSelf()) continue;
        const kel::MeshRef& mesh = shard->GetComponent<kel::MeshRenderer>()->mesh;
        EXPECT_TRUE(std::any_of(mesh->normals.begin(), mesh->normals.end(), [](glm::vec3 n) { return n.z > 0.999f; }))
            << "a shard without its underside";
    }
    EXPECT_TRUE(content::CameraShake::Instance->Shaking());
    EXPECT_TRUE(shatter.flash->Object().ActiveSelf());
    EXPECT_GT(shatter.flash->color.a, 0.0f);
    runner->RunFor(0.5);
    EXPECT_EQ(shatter.Flying(), 0);
    EXPECT_FALSE(content::CameraShake::Instance->Shaking());
    EXPECT_FALSE(shatter.flash->Object().ActiveSelf()) << "no clear full-screen quad left to draw";
}

// A ring passed: "+L" rises beside the ball and the score pops, then both settle.
TEST_F(PlayFeelTest, ARingPassedShowsItsPointsAndPopsTheScore) {
    kel::Prefs::SetInt("tLevel", 3);
    Boot();
    kel::SceneObject* holder = engine->ActiveScene()->FindRoot("ScoreFeedback");
    ASSERT_NE(holder, nullptr);
    auto& feedback = *holder->GetComponent<content::ScoreFeedback>();
    plan = {{1, Under::Gap}, {2, Under::Safe}};
    ASSERT_TRUE(RunUntil([] { return TGameData::Instance->TScore() == 3; }));
    runner->Step();
    int shown = 0;
    for (kel::Text* label : feedback.labels)
        if (label->Object().ActiveSelf()) {
            ++shown;
            EXPECT_EQ(label->text, "+3");
        }
    EXPECT_EQ(shown, 1);
    EXPECT_GT(feedback.score->GetTransform().LocalScale().x, 1.0f);
    // Smooth: a smaller size every frame, never one held for a few.
    for (int frame = 0; frame < 8; ++frame) {
        float before = feedback.score->GetTransform().LocalScale().x;
        runner->Step();
        EXPECT_LT(feedback.score->GetTransform().LocalScale().x, before) << "frame " << frame;
    }
    runner->RunFor(1);
    for (kel::Text* label : feedback.labels) EXPECT_FALSE(label->Object().ActiveSelf());
    EXPECT_EQ(feedback.score->GetTransform().LocalScale().x, 1.0f);
}

// The light labels over the tower read on every colour set: each has a dark
// rim its ink stands out from at 4.5:1 or more, whatever lies behind; the
// "+N" takes the set's ball colour, lightened as far as that needs.
TEST_F(PlayFeelTest, TheLabelsOverTheTowerReadOnEveryColourSet) {
    Boot();
    kel::SceneObject* canvas = kel::FindObject("Canvas");
    ASSERT_NE(canvas, nullptr);
    std::vector<kel::Text*> labels;
    for (const char* name : {"txtScore", "BestCaption", "txtStage", "txtStageCaption"})
        labels.push_back(canvas->FindDescendant(name)->GetComponent<kel::Text>());
    for (kel::Text* plus : Feedback()->labels) labels.push_back(plus);
    for (kel::Text* label : labels) {
        SCOPED_TRACE(label->Object().name);
        EXPECT_GE(label->outlineWidth, content::kOutlineMin);
        EXPECT_GE(content::ContrastRatio(label->color, label->outlineColor), 4.5f);
    }
    // scripts/e2e-shots --motion prints the figures.
    const bool figures = std::getenv("KELVORIN_CONTRAST_FIGURES") != nullptr;
    int index = 0;
    for (const content::ColorSet& set : content::TowerColorSets()) {
        kel::Color ink = content::PointsInk(set.ball);
        EXPECT_GE(content::ContrastRatio(ink, content::kOutlineInk), 4.5f);
        EXPECT_FALSE(ink.r == 1 && ink.g == 1 && ink.b == 1) << "a colour of its set, not white";
        if (!figures) continue;
        auto ratio = [](kel::Color a, kel::Color b) { return content::ContrastRatio(a, b); };
        const kel::Color rim = content::kOutlineInk, white = labels.front()->color;
        std::printf("contrast set %d: text on its rim %.2f; rim on background %.2f, on tower %.2f; "
                    "text straight on background %.2f, on tower %.2f; +N on its rim %.2f, straight on background "
                    "%.2f, on tower %.2f\n",
                    index++, ratio(white, rim), ratio(rim, set.background), ratio(rim, set.cylinder),
                    ratio(white, set.background), ratio(white, set.cylinder), ratio(ink, rim),
                    ratio(ink, set.background), ratio(ink, set.cylinder));
    }
    // And the one a ring shows takes the loaded set's.
    plan = {{1, Under::Gap}, {2, Under::Safe}};
    ASSERT_TRUE(RunUntil([this] { return PointsShown(*Feedback()) > 0; }));
    kel::Color ball = content::TowerSharedMaterials().ball->color;
    for (kel::Text* plus : Feedback()->labels)
        if (plus->Object().ActiveSelf()) {
            kel::Color want = content::PointsInk(ball);
            EXPECT_EQ(glm::vec3(plus->color.r, plus->color.g, plus->color.b), glm::vec3(want.r, want.g, want.b));
        }
}

// The bar's fill eases toward the share done (no jump at a ring), shows at
// least its two round ends once anything is done, and empties at once.
TEST_F(PlayFeelTest, TheProgressFillEasesUpAndEmptiesAtOnce) {
    Boot();
    kel::SceneObject* bar = kel::FindObject("Canvas")->FindDescendant("ProgressBar");
    ASSERT_NE(bar, nullptr);
    auto* slider = bar->GetComponent<kel::Slider>();
    auto* eased = bar->GetComponent<content::ProgressFill>();
    ASSERT_TRUE(slider && eased && slider->fillRect);
    runner->Step();
    EXPECT_FALSE(slider->fillRect->Object().ActiveSelf()) << "nothing done, nothing shown";

    slider->SetValue(0.5f);
    runner->Step();
    const float first = slider->fillRect->AnchorMax().x;
    EXPECT_GT(first, eased->minShare);
    EXPECT_LT(first, 0.3f) << "on its way, not there in one frame";
    EXPECT_TRUE(slider->fillRect->Object().ActiveSelf());
    runner->RunFor(0.6);
    EXPECT_FLOAT_EQ(slider->fillRect->AnchorMax().x, 0.5f) << "settled exactly";

    slider->SetValue(0.01f);
    runner->Step();
    EXPECT_FLOAT_EQ(slider->fillRect->AnchorMax().x, eased->minShare) << "back at once, as small as its ends";
    slider->SetValue(0);
    runner->Step();
    EXPECT_FALSE(slider->fillRect->Object().ActiveSelf());
}

// A panel that comes up takes a rising "+N" away: at a game over the clock
// stops and it would hang over the tower behind the panel.
TEST_F(PlayFeelTest, APanelComingUpTakesTheRisingPointsAway) {
    Boot();
    content::ScoreFeedback* feedback = Feedback();
    ASSERT_NE(feedback, nullptr);
    plan = {{1, Under::Gap}, {2, Under::Safe}};
    ASSERT_TRUE(RunUntil([] { return TGameData::Instance->TScore() == 1; }));
    runner->Step();
    ASSERT_EQ(PointsShown(*feedback), 1);
    TiaoTiaoGameManager::Instance->TiaoStartGame();
    TiaoTiaoGameManager::Instance->GameOver(RingNumber(2));
    runner->Step();
    EXPECT_EQ(PointsShown(*feedback), 0);
}

// A death: the ball splats on the deadly piece, larger than a bounce's
// splash, and the camera shakes while the panel is up.
TEST_F(PlayFeelTest, ADeathSplatsOnTheDeadlyPieceAndShakesTheCamera) {
    Boot();
    TiaoTiaoGameManager::Instance->TiaoStartGame();
    plan = {{1, Under::Deadly}};
    ASSERT_TRUE(RunUntil([] { return TiaoTiaoGameManager::IsGameOver; }));
    EXPECT_TRUE(content::CameraShake::Instance->Shaking());
    const glm::vec3 cameraAtDeath = kel::Camera::Main()->GetTransform().Position();
    runner->Step();
    EXPECT_NE(kel::Camera::Main()->GetTransform().Position(), cameraAtDeath) << "the shake runs at time scale 0";
    int big = 0;
    for (TiaoRoad* ring : Rings())
        for (auto& piece : ring->Object().Children())
            if (piece->tag == "Fail")
                for (auto& child : piece->Children())
                    if (child->GetComponent<TiaoTiaoBolt>() && child->transform.LocalScale().x > 1.5f) ++big;
    EXPECT_EQ(big, 1);
    runner->RunFor(0.5);
    EXPECT_FALSE(content::CameraShake::Instance->Shaking());
}

// A death is held before the panel: the panel is up from the contact on (as
// the rules say), but its contents and the menu row wait below the screen
// with the dim clear while the red edges flash and the thud plays, then
// slide in and rest where they were built.
TEST_F(PlayFeelTest, ADeathIsHeldAMomentBeforeThePanelSlidesIn) {
    Boot();
    kel::SceneObject* canvas = kel::FindObject("Canvas");
    kel::SceneObject* effects = kel::FindObject("EffectsCanvas");
    ASSERT_TRUE(canvas && effects);
    kel::SceneObject* panel = canvas->FindDescendant("GameOverPanel");
    kel::SceneObject* title = canvas->FindDescendant("GameOverTitle");
    kel::SceneObject* menu = canvas->FindDescendant("ButtonsPanel");
    ASSERT_TRUE(panel && title && menu && effects->FindDescendant("DeathEdges"));
    auto* dim = panel->FindDescendant("Dim")->GetComponent<kel::Image>();
    auto* edges = effects->FindDescendant("DeathEdges")->GetComponent<kel::Image>();
    const glm::vec2 titleRest = kel::RectOf(*title)->AnchoredPosition();
    const glm::vec2 menuRest = kel::RectOf(*menu)->AnchoredPosition();
    const float dimRest = dim->color.a;
    TiaoTiaoGameManager::Instance->TiaoStartGame();
    plan = {{1, Under::Deadly}};
    ASSERT_TRUE(RunUntil([] { return TiaoTiaoGameManager::IsGameOver; }));
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(Count("gameover"), 1) << "the thud";
    runner->RunFor(0.1);
    EXPECT_LT(kel::RectOf(*title)->AnchoredPosition().y, titleRest.y - 1000) << "below the screen";
    EXPECT_LT(kel::RectOf(*menu)->AnchoredPosition().y, menuRest.y - 1000);
    EXPECT_EQ(dim->color.a, 0) << "the splat stays in view";
    EXPECT_TRUE(edges->Object().ActiveSelf());
    EXPECT_GT(edges->color.a, 0.3f);
    runner->RunFor(content::DeathMoment::kHoldSeconds + content::DeathMoment::kSlideSeconds);
    EXPECT_EQ(kel::RectOf(*title)->AnchoredPosition(), titleRest);
    EXPECT_EQ(kel::RectOf(*menu)->AnchoredPosition(), menuRest);
    EXPECT_EQ(dim->color.a, dimRest);
    EXPECT_FALSE(edges->Object().ActiveSelf());

    // A revive, then a second death the moment after: the panel starts from
    // where it rests, not from where the first moment left it.
    TiaoTiaoGameManager::Instance->ReLife();
    runner->RunFor(0.05);
    EXPECT_EQ(kel::RectOf(*title)->AnchoredPosition(), titleRest);
    TiaoTiaoGameManager::Instance->GameOver(nullptr);
    PlayEvents::Died.Invoke(*panel);
    PlayEvents::Died.Invoke(*panel);
    runner->RunFor(1.0);
    EXPECT_EQ(kel::RectOf(*title)->AnchoredPosition(), titleRest);
    EXPECT_EQ(dim->color.a, dimRest);
}

// The dead ball flattens on the piece it hit while the game is over, its
// bottom where it touched; a revive rounds it out again. Every model keeps
// its own size under the squash (the soccer ball and the planet are shrunk
// to a fifth in the ball, the small shapes to a half): a squash that set the
// scale outright grew them several times over at a death.
TEST_F(PlayFeelTest, TheDeadBallSquashesFlatUntilAReviveAtEveryModelsOwnSize) {
    Boot();
    for (int id = 0; id < content::kBallModelCount; ++id) {
        SCOPED_TRACE("ball " + std::to_string(id));
        TGameData::Instance->TSelectBall(id);
        Reload();
        runner->Step();  // the model takes its size in the ball at its start
        TiaoTiaoGameManager::Instance->TiaoStartGame();
        plan = {{1, Under::Deadly}};
        const glm::vec3 rest = Ball().Model()->transform.LocalScale();
        EXPECT_FLOAT_EQ(rest.y, TUIShop::ModelScale(id));
        ASSERT_TRUE(RunUntil([] { return TiaoTiaoGameManager::IsGameOver; }));
        kel::Transform& model = Ball().Model()->transform;
        const float bottom = BallY() - content::kBallRadius;
        runner->RunFor(0.3);
        EXPECT_NEAR(model.LocalScale().y, rest.y * content::BallSquash::kFlatHeight, 1e-4f);
        EXPECT_GT(model.LocalScale().x, rest.x * 1.3f);
        EXPECT_LT(model.LocalScale().x, rest.x * 1.6f) << "flattened, not grown";
        EXPECT_EQ(model.LocalScale().x, model.LocalScale().z);
        // The squash lowers the model as a round ball's bottom would sink.
        const float squashedBottom = model.Position().y - content::kBallRadius * model.LocalScale().y / rest.y;
        EXPECT_NEAR(squashedBottom, bottom, 1e-3f) << "the squashed ball sits where it touched";

        TiaoTiaoGameManager::Instance->ReLife();
        runner->RunFor(0.5);
        EXPECT_EQ(model.LocalScale(), rest);
        EXPECT_EQ(model.LocalPosition(), glm::vec3(0));
        kel::SceneObject* death = kel::FindObject("DeathSplat");
        ASSERT_TRUE(death && death->GetComponent<content::DeathSplat>()->squash);
        EXPECT_FALSE(death->GetComponent<content::DeathSplat>()->squash->Object().ActiveSelf()) << "it sleeps again";
    }
}

// The benchmarks weigh the feedback against a scene built without it.
TEST_F(PlayFeelTest, ASceneBuiltWithoutPlayFeedbackCarriesNone) {
    content::SetPlayFeedback(false);
    Boot();
    content::SetPlayFeedback(true);
    EXPECT_EQ(Ball().Object().GetComponent<content::ArmedBall>(), nullptr);
    EXPECT_EQ(Ball().Object().GetComponent<content::BlobShadow>(), nullptr);
    EXPECT_EQ(kel::FindObject("DeathSplat"), nullptr);
    EXPECT_EQ(kel::FindObject("EffectsCanvas"), nullptr);
    EXPECT_NE(kel::FindObject("Canvas"), nullptr) << "the interface stays";
}

// Level complete: confetti falls and is gone, the panel eases in to full
// size and the bar shows full.
TEST_F(PlayFeelTest, LevelCompleteCelebrates) {
    Boot();
    TiaoTiaoGameManager::Instance->LevelUp();
    runner->Step();
    kel::SceneObject* panel = UIManager::Instance->LevelUpPanel;
    ASSERT_TRUE(panel->ActiveInHierarchy());
    auto& party = *panel->GetComponent<content::LevelUpCelebration>();
    EXPECT_TRUE(party.Falling());
    EXPECT_TRUE(party.fullBar->ActiveInHierarchy());
    EXPECT_LT(party.easeIn.front()->transform.LocalScale().x, 1.0f);
    // Shot up from both bottom corners, it fills the screen's height.
    const float height = kel::RectOf(*panel)->CanvasRect().height;
    ASSERT_GT(height, 0);
    runner->RunFor(0.1);
    float left = 0, right = 0, highest = 0;
    auto look = [&] {
        for (auto& child : panel->Children())
            if (child->name == "Confetti" && child->ActiveSelf()) {
                glm::vec3 at = child->transform.LocalPosition();
                (at.x < 0 ? left : right) += 1;
                highest = std::max(highest, at.y);
            }
    };
    look();
    EXPECT_GT(left, 10);
    EXPECT_GT(right, 10);
    EXPECT_LT(highest, height * 0.4f) << "still low, just out of the corners";
    runner->RunFor(1.2);  // about the top of their flight
    highest = 0;
    look();
    EXPECT_GT(highest, height * 0.7f) << "the highest reach the top of the screen";
    runner->RunFor(1.2);
    EXPECT_FALSE(party.Falling());
    EXPECT_EQ(party.easeIn.front()->transform.LocalScale().x, 1.0f);
    int confetti = 0;
    for (auto& child : panel->Children()) confetti += child->name == "Confetti" && child->ActiveSelf();
    EXPECT_EQ(confetti, 0);
}

// A level played to its end: the last ring bursts while it stays for the
// ball, the panel names the level done and the next, and counts the level's
// points up from 0, a little in every frame, ticking as it climbs.
TEST_F(PlayFeelTest, LevelCompleteBurstsTheLastRingAndCountsTheLevelsPointsUp) {
    Boot();
    TiaoTiaoGameManager::Instance->TiaoStartGame();
    for (int ring = 1; ring < TLevelManager::Instance->TStageCount(); ++ring) plan[ring] = Under::Gap;
    kel::SceneObject* panel = UIManager::Instance->LevelUpPanel;
    ASSERT_TRUE(RunUntil([&] { return panel->ActiveInHierarchy(); }, 30));
    const int ticksBefore = Count("button");

    kel::SceneObject* effects = engine->ActiveScene()->FindRoot("Effects");
    ASSERT_NE(effects, nullptr);
    EXPECT_GE(effects->GetComponent<content::Shatter>()->Flying(), 10) << "the last ring's pieces fly out";
    int endRings = 0;
    for (auto& ring : TMap::Instance->MapRoot()->Object().Children())
        endRings += ring->GetComponent<TiaoRoad>() && ring->GetComponent<TiaoRoad>()->roadType == RoadType::End;
    EXPECT_EQ(endRings, 1) << "the ring itself stays for the ball to bounce on";

    auto texts = panel->GetComponent<content::LevelCompleteTexts>();
    EXPECT_EQ(texts->title->text, "Level 1 complete!");
    EXPECT_EQ(texts->next->text, "Next: level 2");

    auto& count = *panel->GetComponent<content::LevelScoreCount>();
    const int points = TLevelManager::Instance->TStageCount() - 1;  // every ring but the last, 1 point each at level 1
    EXPECT_EQ(count.Points(), points);
    std::vector<int> shown{count.Shown()};
    for (int frame = 0; frame < 120; ++frame) {
        runner->Step();
        EXPECT_GE(count.Shown(), shown.back()) << "frame " << frame << ": it never counts down";
        if (count.Shown() != shown.back()) shown.push_back(count.Shown());
    }
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), points);
    EXPECT_GE(shown.size(), static_cast<std::size_t>(points) * 3 / 4) << "steps of one or two, not a jump";
    EXPECT_EQ(count.number->text, std::to_string(points));
    EXPECT_GE(count.Ticks(), 5);
    EXPECT_LE(count.Ticks(), points);
    EXPECT_EQ(Count("button") - ticksBefore, count.Ticks()) << "each tick is heard";
}

// The count's curve: nothing while the panel eases in, eased out to the total.
TEST(LevelScoreCount, CountsFromZeroToTheTotalEasedOut) {
    using content::LevelScoreCount;
    const float start = LevelScoreCount::kDelaySeconds, end = start + LevelScoreCount::kCountSeconds;
    struct Case {
        int points;
        float seconds;
        int lowest, highest;
    } cases[] = {
        {100, 0, 0, 0},           {100, start, 0, 0},        {100, start + 0.1f * (end - start), 20, 35},
        {100, (start + end) / 2, 80, 90}, {100, end - 0.01f, 99, 100}, {100, end, 100, 100},
        {100, end + 10, 100, 100}, {0, end, 0, 0},           {1, end - 0.01f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " at " + std::to_string(c.seconds));
        const int at = LevelScoreCount::CountAt(c.points, c.seconds);
        EXPECT_GE(at, c.lowest);
        EXPECT_LE(at, c.highest);
    }
}

// Fast, the ball's model stretches along its fall, the more the faster, and
// only the ball's "model" object does: every shop model keeps its own size.
TEST_F(PlayFeelTest, AFastBallStretchesAlongItsFallAtEveryModelsOwnSize) {
    Boot();
    for (int id = 0; id < content::kBallModelCount; ++id) {
        SCOPED_TRACE("ball " + std::to_string(id));
        TGameData::Instance->TSelectBall(id);
        Reload();
        runner->Step();
        const glm::vec3 rest = Ball().Model()->transform.LocalScale();
        kel::Transform& holder = *Ball().BallAnim->target;
        // Just past the top of a bounce: the clip is over, the ball slow.
        ASSERT_TRUE(RunUntil([&] { return !Ball().BallAnim->IsPlaying() && Ball().BallRB->Velocity().y < 0; }));
        runner->Step();
        EXPECT_EQ(holder.LocalScale(), glm::vec3(1)) << "round while slow";

        struct Speed {
            float down, lowest, highest;
        };
        for (Speed speed : {Speed{9, 1.01f, 1.1f}, Speed{20, 1 + content::FallStretch::kMost - 1e-3f,
                                                       1 + content::FallStretch::kMost + 1e-3f}}) {
            Ball().BallRB->SetVelocity({0, -speed.down, 0});
            runner->Step();
            ASSERT_FALSE(Ball().BallAnim->IsPlaying()) << "it landed already";
            const glm::vec3 shape = holder.LocalScale();
            EXPECT_GE(shape.y, speed.lowest) << speed.down;
            EXPECT_LE(shape.y, speed.highest) << speed.down;
            EXPECT_NEAR(shape.x * shape.x * shape.y, 1, 1e-4f) << "its volume kept";
            EXPECT_EQ(shape.x, shape.z);
            EXPECT_EQ(Ball().Model()->transform.LocalScale(), rest) << "the model keeps its own size";
            Ball().BallRB->SetVelocity({0, 0, 0});
            runner->Step();
        }
        TiaoTiaoGameManager::IsGameOver = true;  // a dead ball is round, for its own squash
        Ball().BallRB->SetVelocity({0, -20, 0});
        runner->Step();
        EXPECT_EQ(holder.LocalScale(), glm::vec3(1));
        TiaoTiaoGameManager::IsGameOver = false;
    }
}

// Three rings into a fall the ball glows until it lands.
TEST_F(PlayFeelTest, AnArmedSmashShowsOnTheBallUntilItLands) {
    Boot();
    auto& armed = *Ball().Object().GetComponent<content::ArmedBall>();
    PlanASmashOfTheFourthRing();
    ASSERT_TRUE(RunUntil([this] { return Ball().ThrowCount == 2; }));
    runner->Step();
    EXPECT_FALSE(armed.glow->ActiveSelf());
    ASSERT_TRUE(RunUntil([this] { return Ball().ThrowCount == 3; }));
    runner->Step();
    EXPECT_TRUE(armed.Armed());
    EXPECT_TRUE(armed.glow->ActiveSelf());
    runner->RunFor(0.1);
    EXPECT_GT(armed.SparksShown(), 1) << "a trail of sparks";
    const float ball = BallY();
    float above = 0;
    for (kel::SpriteRenderer* spark : armed.sparks)
        if (spark->Object().ActiveSelf()) above = std::max(above, spark->GetTransform().Position().y - ball);
    EXPECT_GT(above, 0.5f) << "left behind as the ball falls";
    ASSERT_TRUE(RunUntil([this] { return !Ball().IsFly; }));
    runner->Step();
    EXPECT_FALSE(armed.glow->ActiveSelf());
}

// Each ring past the third makes it hotter: a bigger glow and more sparks,
// up to a limit.
TEST_F(PlayFeelTest, TheArmedGlowGrowsWithEveryRingMore) {
    EXPECT_EQ(content::ArmedBall::Heat(3), 1.0f);
    float last = 1;
    for (int rings = 4; rings <= 7; ++rings) {
        EXPECT_GT(content::ArmedBall::Heat(rings), last + 0.1f) << rings;
        last = content::ArmedBall::Heat(rings);
    }
    EXPECT_EQ(content::ArmedBall::Heat(12), content::ArmedBall::Heat(7)) << "never past the screen's reach";
}

// The shadow lies on the piece under the ball, on the next ring down over a gap.
TEST_F(PlayFeelTest, TheBallsShadowLiesOnThePieceBelowIt) {
    Boot();
    auto& blob = *Ball().Object().GetComponent<content::BlobShadow>();
    plan = {{1, Under::Safe}};
    runner->RunFor(1);
    ASSERT_TRUE(blob.OnSurface());
    EXPECT_FLOAT_EQ(blob.Surface(), RingNumber(1)->GetTransform().Position().y);
    ASSERT_TRUE(blob.shadow->Object().ActiveSelf());
    EXPECT_NEAR(blob.shadow->GetTransform().Position().y, blob.Surface(), 0.1f);
    plan = {{1, Under::Gap}, {2, Under::Safe}};
    runner->Step();
    ASSERT_TRUE(blob.OnSurface());
    EXPECT_FLOAT_EQ(blob.Surface(), RingNumber(2)->GetTransform().Position().y);
}

TEST_F(PlayFeelTest, EachLoadPaintsOneColourSetOnTheSharedMaterials) {
    Boot();
    auto* colors = TiaoTiaoColorManager::Instance;
    ASSERT_NE(colors, nullptr);
    ASSERT_GE(colors->BackgroundColors.size(), 6u);
    int id = colors->ColorId();
    EXPECT_EQ(kel::Camera::Main()->background, colors->BackgroundColors[id]);
    EXPECT_EQ(colors->PieceMaterila->color, colors->PieceColors[id]);
    EXPECT_EQ(colors->FailPieceMaterila->color, colors->FailPieceColors[id]);
    EXPECT_EQ(colors->CylinderMaterila->color, colors->CylinderColors[id]);
    EXPECT_EQ(TiaoTiaoColorManager::BallColor, colors->BallsColors[id]);
    // Every piece and ball model shares the materials it recolours.
    EXPECT_EQ(RingNumber(1)->Pieces().at(11)->GetComponent<kel::MeshRenderer>()->material, colors->PieceMaterila);
    EXPECT_EQ(Ball().Model()->GetComponent<kel::MeshRenderer>()->material, colors->BallMaterila);
    for (std::size_t i = 0; i < colors->BackgroundColors.size(); ++i)
        EXPECT_NE(colors->FailPieceColors[i], colors->PieceColors[i]) << "set " << i;
}

// Sixty loads: every colour set comes up, the last one included.
TEST_F(PlayFeelTest, EveryColourSetComesUpOverManyLoads) {
    Boot();
    std::vector<int> seen(TiaoTiaoColorManager::Instance->BackgroundColors.size(), 0);
    for (int load = 0; load < 60; ++load) {
        Reload();
        ++seen.at(TiaoTiaoColorManager::Instance->ColorId());
    }
    for (std::size_t id = 0; id < seen.size(); ++id) EXPECT_GT(seen[id], 0) << "colour set " << id;
}

TEST_F(PlayFeelTest, EveryLoadStartsANewGameAtZeroPoints) {
    Boot();
    plan = {{1, Under::Gap}, {2, Under::Safe}};
    ASSERT_TRUE(RunUntil([] { return TGameData::Instance->TScore() == 1; }));
    TGameData::Instance->RelifeCount = 1;

    plan.clear();
    Reload();
    EXPECT_EQ(TGameData::Instance->TScore(), 0);
    EXPECT_EQ(TGameData::Instance->TScoreBest(), 1);
    EXPECT_EQ(TGameData::Instance->RelifeCount, 1) << "a load does not give the revive back";
    EXPECT_EQ(TLevelManager::Instance->TCurrentStage, 1);
}

}  // namespace
}  // namespace gametest
