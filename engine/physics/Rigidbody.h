#pragma once
// Rigidbody: makes its object a dynamic body. Its shape is made of the solid
// colliders on its object and on descendants (down to another Rigidbody).
//
// Each physics step the body starts from its transform if something else
// moved that transform (or an ancestor) since the last step, and writes its
// new position and rotation back after the step.
//
// Settings are public fields, applied before every step.
//
// Fast falls: a ball that falls through a whole level (~16 rings 3.5 apart,
// 56 units) under gravity 20 reaches sqrt(2*20*56) ~ 47 units/s, 0.79 units
// per 1/60 s step: more than a 0.25-thick piece plus a small ball, so a
// discrete test could step straight across. With `continuousCollision` any
// step longer than half the body's smallest half-extent is swept, at every
// speed: solids stop it, and triggers on the way report their entry.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/physics/ChainStamp.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace kel {

class Collider;
class PhysicsWorld;

class Rigidbody final : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1;  // > 0; smaller values count as kMinimumMass
    bool useGravity = true;
    glm::bvec3 lockPosition{false};  // per world axis: no motion along it
    glm::bvec3 lockRotation{false};  // per world axis: no turning about it
    float friction = 0.5f;
    float restitution = 0.0f;  // times the other side's; 0: lands dead, any bounce is game code's
    bool sleepEnabled = true;  // false: never put to sleep when resting
    bool continuousCollision = true;

    static constexpr float kMinimumMass = 1e-4f;
    // A step longer than this share of the shape's smallest half-extent is
    // swept, with a sphere of kSweptRadius of it (inside the shape, so the
    // discrete test still makes the contact).
    static constexpr float kSweepThreshold = 0.5f;
    static constexpr float kSweptRadius = 0.9f;

    // World-space linear velocity. Components along locked axes are dropped.
    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 v);
    glm::vec3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(glm::vec3 w);

    bool IsSleeping() const;
    void WakeUp();

private:
    friend class PhysicsWorld;
    friend class Collider;

    void OnEnable() override;
    void OnDisable() override;

    void AttachSolid(Collider& c);
    void DetachSolid(Collider& c);
    void RebuildShape();
    void ApplySettings(glm::vec3 worldGravity);
    void UpdateMassAndSweep();
    void SyncChildColliders();
    void PlaceAtTransform(bool always);
    void WriteBack();

    PhysicsWorld* world_ = nullptr;  // set while enabled
    bool inWorld_ = false;
    bool dropped_ = false;
    std::size_t slot_ = 0;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> solids_;  // solid colliders making up the shape
    btCollisionShape* shape_ = nullptr;  // compound_ or the one solid's own shape
    float appliedMass_ = -1;
    float innerRadius_ = 0;  // smallest half-extent of the shape
    ChainStamp stamp_;
};

}  // namespace kel
