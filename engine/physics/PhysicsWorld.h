#pragma once
// PhysicsWorld: an engine's one Bullet world, stepped as an EngineSystem.
// Reach it through Physics::World() (Physics.h).
//
// Each fixed step (FixedStep), in order:
//   1. colliders and bodies enabled since the last step join the world, and
//      those whose object was destroyed earlier in the frame leave it;
//   2. every collider whose transform or an ancestor's changed is moved to
//      it (pose and lossy scale); a body moved by code is placed there;
//   3. Bullet steps once, by exactly dt;
//   4. bodies write their new position and rotation into their transforms;
//   5. the pairs touching now are compared with those of the last step. A new
//      pair raises OnTriggerEnter (either collider a trigger) or
//      OnContactBegin (both solid) on every enabled behaviour of both
//      objects, and of the body's object when the collider sits on a child
//      of it. Handlers run once the step is complete, pair by pair in the
//      order Bullet found them; an object destroyed before its turn (by a
//      handler, or earlier in the frame) gets nothing.
// A pair touches when its surfaces are within kTouchDistance; it begins again
// only after it has been apart for a step. A body asleep on a collider wakes
// when that collider moves, goes, or is moved into it.
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Contact.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace kel {
namespace physics_internal {
struct TouchingPair;
}

class Collider;
class Rigidbody;
class StaticBody;

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void SetGravity(glm::vec3 gravity);  // default (0, -9.81, 0)
    glm::vec3 Gravity() const;

    void FixedStep(float dt) override;

    // First collider along the ray, within maxDistance. Triggers are skipped
    // unless hitTriggers. Sees colliders where their transforms are now.
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      bool hitTriggers = false);

    // Room for this many colliders and static bodies at once, so those that
    // join in the middle of play (a ring built as the ball passes one) do not
    // grow the world's lists.
    void Reserve(std::size_t colliders, std::size_t staticBodies);

    // Colliders and bodies currently enabled in this world (tests, benchmarks).
    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;
    std::size_t StaticBodyCount() const;

    // Two colliders count as touching when their surfaces are this close.
    static constexpr float kTouchDistance = 0.01f;

    // The Bullet world underneath, for benchmarks that copy it as their
    // floor; nothing else may change it behind the engine's back.
    btDiscreteDynamicsWorld& Bullet();

private:
    friend class Collider;
    friend class Rigidbody;
    friend class StaticBody;
    struct Impl;

    // What a collider belongs to: the nearest enabled Rigidbody or StaticBody
    // on its object or an ancestor, or neither.
    struct Carrier {
        Rigidbody* body = nullptr;
        StaticBody* group = nullptr;
        bool operator==(const Carrier&) const = default;
    };

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddStatic(StaticBody& s);
    void RemoveStatic(StaticBody& s);
    void MarkPending(Collider& c);
    void MarkBelowPending(SceneObject& root);
    template <class T>
    static void Join(std::vector<T*>& list, T& member);
    template <class T>
    static void Leave(std::vector<T*>& list, T& member);

    void Prepare();  // steps 1 and 2
    void Place(Collider& c);
    void PlaceOwn(Collider& c, Rigidbody* carrier);
    void PlaceInStatic(Collider& c, StaticBody& s);
    void Unplace(Collider& c);
    // The colliders placed on their own or in a body, the ones a step looks
    // at one by one (a static body looks after its own parts).
    void JoinLoose(Collider& c);
    void LeaveLoose(Collider& c);
    void SyncOwn(Collider& c);
    void SyncStatic(StaticBody& s);
    void Moved(btCollisionObject& object, bool isStatic);
    void RemoveObject(btCollisionObject& object);
    void PutMovedToSleep();
    void Drop(Collider& c);
    void Drop(Rigidbody& rb);
    void Drop(StaticBody& s);
    Carrier CarrierOf(const Collider& c) const;
    void WakeTouching(btCollisionObject& object);
    void DeliverNewPairs(const std::vector<physics_internal::TouchingPair>& swept);
    void Deliver(std::size_t event, SceneObject* target);

    std::unique_ptr<Impl> impl_;
};

}  // namespace kel
