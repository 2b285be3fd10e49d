#pragma once
// A running game for the game-rule tests: the shared game world's Play()
// set-up (preferences in a scratch folder, the fake SDK, a fixed clock and
// seed, the UI system on a 720x1280 screen, the real physics and a recording
// audio backend). Boot() loads the real "boot" scene, which brings in "drovak"
// as the game does.
//
// The tower is read and lined up through TowerProbe.h. A plan (ring number →
// what lies under the ball) is applied before every frame, so rings built
// during a fall are lined up before the ball reaches them.
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Messages.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystem.h"
#include "src/data/TGameData.h"
#include "src/game/TBall.h"
#include "src/game/TLevelManager.h"
#include "src/game/TMap.h"
#include "src/game/TiaoRoad.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "src/sdk/SdkHelper.h"
#include "shared/TowerProbe.h"
#include "shared/GameWorld.h"

namespace gametest {

class GameFixture : public ::testing::Test, public GameWorld {
protected:
    GameFixture() : GameWorld(Play()), audio(fresh->audio) { runner->beforeFrame = [this] { ApplyPlan(); }; }

    // Loads "boot" and steps until the tower scene's game manager has built the tower.
    void Boot() { ASSERT_TRUE(GameWorld::Boot()) << "the tower scene never started"; }
    // Boot() with the ball put away, for cases about the tower alone.
    void BootWithoutBall() {
        Boot();
        if (!::testing::Test::HasFatalFailure()) Ball().Object().SetActive(false);
    }
    // A replacing load of "drovak", as a restart does, stepped until it runs.
    void Reload() {
        TiaoTiaoGameManager::Instance->ReStartGame();
        runner->Step();  // the scene is replaced at the end of this frame
        ASSERT_TRUE(runner->StepUntil([] { return GameStarted(); }, 10));
    }
    static bool GameStarted() {
        return TiaoTiaoGameManager::Instance && TiaoTiaoGameManager::Instance->HasStarted() && TMap::Instance &&
               TMap::Instance->MapRoot();
    }

    TBall& Ball() { return *TMap::Instance->ball; }
    kel::Rigidbody& BallBody() { return *Ball().BallRB; }
    float BallY() { return Ball().GetTransform().Position().y; }

    // What lies under the ball for each ring number, kept up before every frame.
    std::map<int, Under> plan;
    // Gaps under the first three rings, so one fall through them smashes the fourth.
    void PlanASmashOfTheFourthRing() {
        plan = {{1, Under::Gap}, {2, Under::Gap}, {3, Under::Gap}, {4, Under::Safe}, {5, Under::Safe}};
    }
    void ApplyPlan() {
        for (TiaoRoad* ring : Rings()) {
            auto it = plan.find(RingNumberOf(*ring));
            if (it == plan.end()) continue;
            int k = FindPosition(*ring, it->second);
            if (k >= 0 && !CentredUnderBall(*ring, k)) AlignUnderBall(*ring, k);
        }
    }

    // Lays out the interface and finds where a drag can start.
    void PrepareDrag() {
        runner->Step();
        press_ = FindDragPoint();
        ASSERT_TRUE(press_) << "no point of the screen reaches the drag surface";
    }

    // A screen point whose top-most target is the drag surface.
    std::optional<glm::vec2> FindDragPoint() const {
        for (float y = 1200; y > 100; y -= 50)
            for (float x = 60; x < 700; x += 60)
                if (kel::SceneObject* hit = ui->Raycast({x, y}); hit && hit->name == "DragSurface")
                    return glm::vec2(x, y);
        return std::nullopt;
    }

    // Presses (unless still pressed), then moves right by each `dx` in one frame each.
    void Drag(std::initializer_list<float> moves) {
        if (!down_) {
            pointer_ = *press_;
            down_ = true;
            kel::Input::SetPointer(pointer_, true);
            runner->Step();
        }
        for (float dx : moves) {
            pointer_.x += dx;
            kel::Input::SetPointer(pointer_, true);
            runner->Step();
        }
    }
    void Release() {
        down_ = false;
        kel::Input::SetPointer(pointer_, false);
        runner->Step();
    }

    // Each standing ring's yaw, from the top.
    std::vector<float> Yaws() const {
        std::vector<float> out;
        for (TiaoRoad* ring : Rings()) out.push_back(YawOf(ring->GetTransform().Rotation()));
        return out;
    }
    // Each ring's turn since `before`, in (-180, 180].
    std::vector<float> TurnsSince(const std::vector<float>& before) const {
        std::vector<float> now = Yaws(), out;
        for (std::size_t i = 0; i < now.size() && i < before.size(); ++i) {
            float d = std::fmod(now[i] - before[i] + 540.0f, 360.0f) - 180.0f;
            out.push_back(d);
        }
        return out;
    }

    // Steps until pred holds, at most `seconds` of play.
    bool RunUntil(const std::function<bool()>& pred, double seconds = 10) {
        return runner->StepUntil(pred, static_cast<int>(seconds * 60));
    }

    kel::RecordingAudioBackend* audio = nullptr;
    std::optional<glm::vec2> press_;  // where drags start (PrepareDrag)
    glm::vec2 pointer_{0, 0};
    bool down_ = false;
};

}  // namespace gametest
