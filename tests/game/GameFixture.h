#pragma once
// A running game for the game-rule tests: the shared game world (preferences
// in a scratch folder, the fake SDK, a fixed clock) plus the UI system on a
// 720x1280 screen, the real physics and a recording audio backend. Boot() loads
// the real "boot" scene, which brings in "drovak" as the game does.
//
// Ring helpers speak in ring positions (0–11, the sectors of a ring's own
// frame). The ball sits toward the camera, at world angle 270° about the
// axis; AlignUnderBall turns a ring so one position lies under it. A plan
// (ring number → what lies under the ball) is applied before every frame, so
// rings built during a fall are lined up before the ball reaches them.
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "content/Content.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PrefStore.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystem.h"
#include "src/data/TGameData.h"
#include "src/game/TBall.h"
#include "src/game/TLevelManager.h"
#include "src/game/TMap.h"
#include "src/game/TiaoRoad.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "src/sdk/SdkHelper.h"
#include "tests/support/GameWorld.h"

namespace gametest {

// The ring position k whose sector centre lies in direction `worldDir` (level).
inline int PositionToward(const TiaoRoad& ring, glm::vec3 worldDir) {
    glm::vec3 local = glm::inverse(ring.GetTransform().Rotation()) * worldDir;
    float degrees = glm::degrees(std::atan2(local.z, local.x));
    int k = static_cast<int>(std::lround(degrees / 30.0f));
    return ((k % 12) + 12) % 12;
}

// The position a piece was laid at, from its rotation relative to its ring.
inline int PositionOf(const kel::SceneObject& piece) {
    glm::vec3 dir = piece.transform.LocalRotation() * glm::vec3(1, 0, 0);
    int k = static_cast<int>(std::lround(glm::degrees(std::atan2(dir.z, dir.x)) / 30.0f));
    return ((k % 12) + 12) % 12;
}

// Yaw (degrees about +Y) of a rotation that turns only about the vertical.
inline float YawOf(glm::quat q) { return glm::degrees(2.0f * std::atan2(q.y, q.w)); }

// Turns the ring so position k lies under the ball (world angle 270°).
inline void AlignUnderBall(TiaoRoad& ring, int k) {
    float yaw = 30.0f * static_cast<float>(k) - 270.0f;
    ring.GetTransform().SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
}

inline int PositionUnderBall(const TiaoRoad& ring) { return PositionToward(ring, {0, 0, -1}); }

// Positions holding a deadly piece (fixed ones only).
inline std::vector<int> DeadlyPositions(const TiaoRoad& ring) {
    std::vector<int> out;
    for (auto& [key, piece] : ring.DeathPieces())
        if (piece) out.push_back(PositionOf(*piece));
    return out;
}

enum class Under { Gap, Safe, Deadly };

// The first position of the ring that fits `what`, or -1.
inline int FindPosition(const TiaoRoad& ring, Under what) {
    std::vector<int> deadly = DeadlyPositions(ring);
    auto isDeadly = [&](int k) { return std::find(deadly.begin(), deadly.end(), k) != deadly.end(); };
    for (int k = 0; k < 12; ++k) {
        auto it = ring.Pieces().find(k);
        bool piece = it != ring.Pieces().end() && it->second;
        switch (what) {
            case Under::Gap:
                if (!piece) return k;
                break;
            case Under::Safe:
                if (piece && !isDeadly(k)) return k;
                break;
            case Under::Deadly:
                if (isDeadly(k)) return k;
                break;
        }
    }
    return -1;
}

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        kel::resources::Clear();
        kel::messages::Clear();
        kel::Input::Reset();
        audio = &kel::audio::InstallRecording();
        TiaoTiaoGameManager::IsGameOver = false;
        kel::Random::Seed(20240611);
        kel::Screen::SetSize(720, 1280);
        world_ = std::make_unique<GameWorld>();
        sdk = world_->sdk;
        ui = &kel::InstallUi(*world_->engine);
        runner = world_->runner.get();
        runner->beforeFrame = [this] { ApplyPlan(); };
    }

    ~GameFixture() override {
        world_.reset();
        kel::audio::Install(nullptr);
        kel::messages::Clear();
        kel::Input::Reset();
    }

    // Loads "boot" and steps until the tower scene's game manager has built the tower.
    void Boot() {
        RegisterContent();
        world_->engine->LoadSceneNow("boot");
        ASSERT_TRUE(runner->StepUntil([] { return GameStarted(); }, 60)) << "the tower scene never started";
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

    kel::Engine& engine() { return *world_->engine; }
    kel::LogCapture& log() { return world_->log; }
    TBall& Ball() { return *TMap::Instance->ball; }
    kel::Rigidbody& BallBody() { return *Ball().BallRB; }
    float BallY() { return Ball().GetTransform().Position().y; }

    // Rings standing now (not asked to go), from the top.
    std::vector<TiaoRoad*> Rings() const {
        std::vector<TiaoRoad*> out;
        if (!TMap::Instance || !TMap::Instance->MapRoot()) return out;
        for (auto& child : TMap::Instance->MapRoot()->Object().Children())
            if (auto* ring = child->GetComponent<TiaoRoad>(); ring && !child->IsDestroyed()) out.push_back(ring);
        return out;
    }
    // Ring number n (1 = top) from its height; nullptr if it is not standing.
    TiaoRoad* RingNumber(int n) const {
        for (TiaoRoad* ring : Rings())
            if (RingNumberOf(*ring) == n) return ring;
        return nullptr;
    }
    static int RingNumberOf(const TiaoRoad& ring) {
        return static_cast<int>(std::lround(-ring.GetTransform().Position().y / 3.5f)) + 1;
    }

    // What lies under the ball for each ring number, kept up before every frame.
    std::map<int, Under> plan;
    void ApplyPlan() {
        for (TiaoRoad* ring : Rings()) {
            auto it = plan.find(RingNumberOf(*ring));
            if (it == plan.end()) continue;
            int k = FindPosition(*ring, it->second);
            if (k >= 0 && PositionUnderBall(*ring) != k) AlignUnderBall(*ring, k);
        }
    }

    // Steps until pred holds, at most `seconds` of play.
    bool RunUntil(const std::function<bool()>& pred, double seconds = 10) {
        return runner->StepUntil(pred, static_cast<int>(seconds * 60));
    }

    kel::RecordingAudioBackend* audio = nullptr;
    std::unique_ptr<GameWorld> world_;  // prefs on a scratch folder, fake SDK, fixed clock, engine
    FakeSdk* sdk = nullptr;
    kel::UiSystem* ui = nullptr;
    kel::HeadlessRunner* runner = nullptr;
};

}  // namespace gametest
