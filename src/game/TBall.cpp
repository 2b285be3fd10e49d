#include "src/game/TBall.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "src/data/Saturating.h"
#include "src/data/TGameData.h"
#include "src/game/PlayEvents.h"
#include "src/game/TMap.h"
#include "src/game/TiaoTiaoScoreManager.h"
#include "src/game/TiaoRoad.h"
#include "src/game/TiaoSoundManager.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "src/game/TiaoTiaoScoreManager.h"

namespace {
// Below this vertical speed the ball stands still for the frame.
constexpr float kStillSpeed = 0.05f;
// How far from the ball's surface a piece may be and still hold it.
constexpr float kHoldingReach = 0.2f;
// Rings stand 3.5 apart: volumes closer in height than this are one ring's.
constexpr float kSameRing = 1.0f;
}

void TBall::Start() {
    IsFly = false;
    kel::Physics::World().SetGravity({0, -kGravity, 0});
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
    if (TiaoSoundManager* sound = kel::InstanceOf<TiaoSoundManager>()) sound->PlayBot();
    if (BallAnim) BallAnim->SetTrigger("Jump");
    if (BallRB) BallRB->SetVelocity({0, kThrowSpeed, 0});
    if (BallRB && slipping_) BallRB->friction = grip_;
    slipping_ = false;
    IsFly = false;
    _setUpvelocity = false;
}

void TBall::OnContactBegin(const kel::Contact& contact) {
    if (contact.other) Touch(*contact.other, false);
}

// A ball held still by a piece raises no new contact (that pair began long
// ago), so it would never be thrown again and the game would stand still.
// In flight the speed changes by a third every frame: two still frames in a
// row mean a piece holds the ball, and that piece counts as touched anew.
void TBall::Update() {
    if (_setUpvelocity || !BallRB || kel::Time::TimeScale() <= 0) {
        stillFrames_ = 0;
        return;
    }
    stillFrames_ = std::abs(BallRB->Velocity().y) < kStillSpeed ? stillFrames_ + 1 : 0;
    if (stillFrames_ < 2) return;
    stillFrames_ = 0;
    if (kel::SceneObject* piece = PieceHolding()) {
        Touch(*piece, true);
    } else {
        // Nothing under the ball holds it: a piece beside it pins it by friction, as
        // the ball moves only up and down. Let it slide off until its next throw.
        if (!slipping_) grip_ = BallRB->friction;
        slipping_ = true;
        BallRB->friction = 0;
    }
}

// The ring piece nearest the ball's surface, along rays from its centre over
// its lower half: straight down, level, and slants between (a ball may lie on
// a piece's edge beside a gap, or be pressed against a piece's side).
kel::SceneObject* TBall::PieceHolding() {
    auto* sphere = Object().GetComponent<kel::SphereCollider>();
    if (!sphere) return nullptr;
    const float r = sphere->radius;
    const glm::vec3 centre = GetTransform().Position();
    kel::SceneObject* best = nullptr;
    float bestGap = kHoldingReach;
    auto look = [&](glm::vec3 dir) {
        auto hit = kel::Physics::Raycast(centre, dir, r + kHoldingReach);
        if (!hit || !hit->object->Parent() || !hit->object->Parent()->GetComponent<TiaoRoad>()) return;
        if (float gap = hit->distance - r; gap < bestGap) {
            bestGap = gap;
            best = hit->object;
        }
    };
    look({0, -1, 0});
    for (float slant : {0.0f, 15.0f, 35.0f, 60.0f})
        for (int k = 0; k < 8; ++k) {
            float a = glm::radians(45.0f * static_cast<float>(k)), s = glm::radians(slant);
            look({std::cos(a) * std::cos(s), -std::sin(s), std::sin(a) * std::cos(s)});
        }
    return best;
}

void TBall::Touch(kel::SceneObject& piece, bool holding) {
    kel::SceneObject* hit = &piece;
    // Pieces of a ring already smashed this frame are no floor any more.
    if (hit->IsDestroyed() || !hit->Parent()) return;
    TiaoRoad* ring = hit->Parent()->GetComponent<TiaoRoad>();
    if (!ring) return;
    // Two deadly pieces may share a sector: the game ends once, not twice in one step.
    if (GameHasStarted() && TiaoTiaoGameManager::IsGameOver) return;
    bool smash = ring->roadType != RoadType::End && ThrowCount >= 3;
    // A ball falling through a gap can graze a piece beside it after it has
    // entered the ring's volume: that ring has counted as passed, and
    // smashing it too would count it twice (and build a floor too many). Only
    // a ball it holds still is thrown again, or the game would stand still.
    if (smash && IsLastPassed(ring->Object())) {
        if (!holding) return;
        smash = false;
    }

    if (levelUp && ring->roadType == RoadType::End) {
        if (TiaoTiaoGameManager* game = kel::InstanceOf<TiaoTiaoGameManager>()) game->LevelUp();
        levelUp = false;
    }
    if (smash) {
        PlayEvents::Smashing.Invoke(*ring);
        ring->DestoryItem();
        if (TiaoTiaoScoreManager* score = kel::InstanceOf<TiaoTiaoScoreManager>()) score->RingSmashed();
        // A smashed ring is never passed, so it would never build the floor
        // after it: without this, three smashes leave nothing under the ball.
        if (TMap* map = kel::InstanceOf<TMap>()) map->TiaoCreateMapNext();
    } else if (hit->tag == "Fail" && GameHasStarted()) {
        heldPass_ = nullptr;
        if (TiaoTiaoGameManager* game = kel::InstanceOf<TiaoTiaoGameManager>()) game->GameOver(ring);
        kel::log::Info("Fail" + std::to_string(ThrowCount));
        PlayEvents::Died.Invoke(*hit);
    } else {
        Bounce(*hit);
    }
    ThrowCount = 0;
}

// Before the first drag the player has not touched anything yet: the spin of
// the top ring alone must not end the game, so a deadly piece is bounced on.
bool TBall::GameHasStarted() const {
    TiaoTiaoGameManager* game = kel::InstanceOf<TiaoTiaoGameManager>();
    return !game || game->IsStarted();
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
    TiaoRoad* ring = volume.Parent() ? volume.Parent()->GetComponent<TiaoRoad>() : nullptr;
    if (GameHasStarted() && TiaoTiaoGameManager::IsGameOver) {
        // A deadly touch in the same physics step came first: a dead ball
        // scores nothing. The killing ring's own volume waits for a revive,
        // as the ball is inside it by then and raises no new entry.
        TiaoTiaoGameManager* game = kel::InstanceOf<TiaoTiaoGameManager>();
        if (ring && game && game->fill == ring) heldPass_ = ring;
        return;
    }
    if (!PassRing(ring ? ring->Object() : volume)) return;
    ++ThrowCount;
    if (TMap* map = kel::InstanceOf<TMap>()) map->TiaoCreateMapNext();
    if (TiaoSoundManager* sound = kel::InstanceOf<TiaoSoundManager>()) sound->PlayBreak(ThrowCount - 1);
    IsFly = true;
}

void TBall::Revived(TiaoRoad* killer) {
    _setUpvelocity = true;
    TiaoRoad* held = std::exchange(heldPass_, nullptr);
    // Entered as the ball died: it counts as passed before the deadly touch,
    // which ended that fall (no break sound, no ring of a new fall).
    if (!held || held != killer || held->Object().IsDestroyed()) return;
    if (!PassRing(held->Object())) return;
    if (TMap* map = kel::InstanceOf<TMap>()) map->TiaoCreateMapNext();
    IsFly = true;
}

bool TBall::PassRing(const kel::SceneObject& ring) {
    // A ball thrown back up through a gap it has just passed (the ring turned
    // into it while it still hung beside the pieces) passes that ring only once.
    if (IsLastPassed(ring)) return false;
    passedAny_ = true;
    lastPassed_ = ring.transform.Position().y;
    if (TGameData* data = kel::InstanceOf<TGameData>()) data->TScore(SaturatingAdd(data->TScore(), data->TLevel()));
    if (TiaoTiaoScoreManager* score = kel::InstanceOf<TiaoTiaoScoreManager>()) score->TiaoAddScore();
    if (TGameData* data = kel::InstanceOf<TGameData>()) PlayEvents::RingPassed.Invoke(data->TLevel());
    return true;
}

bool TBall::IsLastPassed(const kel::SceneObject& ring) const {
    return passedAny_ && std::abs(ring.transform.Position().y - lastPassed_) < kSameRing;
}
