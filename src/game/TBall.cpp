#include "src/game/TBall.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "src/data/Saturating.h"
#include "src/data/TGameData.h"
#include "src/game/TMap.h"
#include "src/game/TiaoRoad.h"
#include "src/game/TiaoSoundManager.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "src/game/TiaoTiaoScoreManager.h"

namespace {
constexpr float kThrowSpeed = 8;
}

void TBall::Start() {
    IsFly = false;
    kel::Physics::World().SetGravity({0, -20, 0});
}

void TBall::LoadBall(kel::SceneObject* ba) {
    if (model) kel::Destroy(model);
    model = ba;
    if (!ba) return;
    ba->SetParent(modelParent, true);
    ba->transform.SetLocalPosition({0, 0, 0});
    ba->transform.SetLocalScale({1, 1, 1});
}

void TBall::Relife() { _setUpvelocity = true; }

void TBall::LateUpdate() {
    if (!_setUpvelocity) return;
    if (TiaoSoundManager::Instance) TiaoSoundManager::Instance->PlayBot();
    if (BallAnim) BallAnim->SetTrigger("Jump");
    if (BallRB) BallRB->SetVelocity({0, kThrowSpeed, 0});
    IsFly = false;
    _setUpvelocity = false;
}

void TBall::OnContactBegin(const kel::Contact& contact) {
    kel::SceneObject* hit = contact.other;
    // Pieces of a ring already smashed this frame are no floor any more.
    if (!hit || hit->IsDestroyed() || !hit->Parent()) return;
    TiaoRoad* ring = hit->Parent()->GetComponent<TiaoRoad>();
    if (!ring) return;
    // Two deadly pieces may share a sector: the game ends once, not twice in one step.
    if (GameHasStarted() && TiaoTiaoGameManager::IsGameOver) return;

    if (levelUp && ring->roadType == RoadType::End) {
        if (TiaoTiaoGameManager::Instance) TiaoTiaoGameManager::Instance->LevelUp();
        levelUp = false;
    }
    if (ring->roadType != RoadType::End && ThrowCount >= 3) {
        ring->DestoryItem();
        // A smashed ring is never passed, so it would never build the floor
        // after it: without this, three smashes leave nothing under the ball.
        if (TMap::Instance) TMap::Instance->TiaoCreateMapNext();
    } else if (hit->tag == "Fail" && GameHasStarted()) {
        if (TiaoTiaoGameManager::Instance) TiaoTiaoGameManager::Instance->GameOver(ring);
        kel::log::Info("Fail" + std::to_string(ThrowCount));
    } else {
        Bounce(*hit);
    }
    ThrowCount = 0;
}

// Before the first drag the player has not touched anything yet: the spin of
// the top ring alone must not end the game, so a deadly piece is bounced on.
bool TBall::GameHasStarted() const {
    return !TiaoTiaoGameManager::Instance || TiaoTiaoGameManager::Instance->IsStarted();
}

void TBall::Bounce(kel::SceneObject& piece) {
    _setUpvelocity = true;
    if (!SplashFX) return;
    kel::SceneObject* splash = kel::Instantiate(SplashFX, &piece);
    glm::vec3 p = piece.transform.Position();
    splash->transform.SetPosition({p.x, p.y + 0.01f, p.z - 1.5f});
    splash->transform.SetEulerAngles({90.0f, 0.0f, kel::Random::Range(0.0f, 360.0f)});
}

void TBall::OnTriggerEnter(kel::Collider& other) {
    kel::SceneObject& volume = other.Object();
    if (volume.tag != "TowerPlatform" || volume.IsDestroyed()) return;
    if (TGameData* data = TGameData::Instance) data->TScore(SaturatingAdd(data->TScore(), data->TLevel()));
    if (TiaoTiaoScoreManager::Instance) TiaoTiaoScoreManager::Instance->TiaoAddScore();
    ++ThrowCount;
    if (TMap::Instance) TMap::Instance->TiaoCreateMapNext();
    if (TiaoSoundManager::Instance) TiaoSoundManager::Instance->PlayBreak(ThrowCount - 1);
    IsFly = true;
}
