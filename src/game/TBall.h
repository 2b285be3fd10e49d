#pragma once
// TBall: the ball. A rigid body under gravity (0, -20, 0) that the game only
// ever throws straight up: every landing on a safe piece asks for a throw,
// carried out after all per-frame steps (bounce sound, "Jump", speed 8 up).
//
// Contact rules, in this order, with the ring whose piece was hit:
//   first landing on the End ring → level-up;
//   three or more rings passed since the last contact → the ring is smashed
//   (never the End ring); a piece tagged "Fail" → game over; else a bounce
//   with a splash on the piece. Any of these resets ThrowCount.
// Entering a "TowerPlatform" trigger is a ring passed: points, progress,
// one more ring at the bottom, a break sound, and the camera follows.
// Each ring counts once: a ring passed is not smashed by a graze of its
// pieces after, and the killing ring entered in the step the ball died
// counts at the revive. A ball held still with nothing under it is pinned
// by a piece's side (it moves only up and down): it slides off and falls.
#include "engine/core/Behaviour.h"
#include "engine/core/Resources.h"

namespace kel {
class Animator;
class Rigidbody;
}  // namespace kel
class TiaoTiaoCameraFollow;
class TiaoRoad;

class TBall final : public kel::Behaviour {
public:
    kel::Animator* BallAnim = nullptr;
    kel::Rigidbody* BallRB = nullptr;
    TiaoTiaoCameraFollow* Camera = nullptr;  // editor reference
    kel::TemplateRef SplashFX;               // copied at every bounce
    kel::SceneObject* modelParent = nullptr;
    static constexpr float kThrowSpeed = 8;  // up, at every throw
    static constexpr float kGravity = 20;    // down

    int ThrowCount = 0;   // rings passed since the last contact
    float ForceValue = 0;  // editor value
    bool IsFly = false;   // from a ring passed until the next throw

    // Replaces the shown model with `ba`.
    void LoadBall(kel::SceneObject* ba);
    // Asks for a throw at the end of this frame.
    void Relife();

    kel::SceneObject* Model() const { return model; }
    bool BounceRequested() const { return _setUpvelocity; }

private:
    friend class TiaoTiaoGameManager;  // the revive asks for the throw directly

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnContactBegin(const kel::Contact& contact) override;
    void OnTriggerEnter(kel::Collider& other) override;

    void Touch(kel::SceneObject& piece, bool holding);  // the contact rules above
    kel::SceneObject* PieceHolding();
    void Bounce(kel::SceneObject& piece);
    bool GameHasStarted() const;
    // Points, progress and the panel for a ring passed; false if it already counted.
    bool PassRing(const kel::SceneObject& ring);
    bool IsLastPassed(const kel::SceneObject& ring) const;
    // The revive of a game `killer` ended: throws the ball again.
    void Revived(TiaoRoad* killer);

    kel::SceneObject* model = nullptr;
    bool _setUpvelocity = false;
    bool levelUp = true;
    int stillFrames_ = 0;  // frames in a row without vertical speed
    bool slipping_ = false;  // friction taken away until the next throw
    float grip_ = 0;         // the friction to give back then
    bool passedAny_ = false;
    float lastPassed_ = 0;  // height of the last ring passed
    TiaoRoad* heldPass_ = nullptr;  // the killing ring, entered as the ball died
};
