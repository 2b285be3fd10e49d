#pragma once
// StaticBody: gathers the solid colliders on its object and on descendants
// (down to a Rigidbody or another StaticBody) into one static collision
// object that follows this object's transform, as a ring gathers its pieces.
//
// Turning the object moves that one object, not one per collider; a collider
// that moves within it (a piece swinging inside its ring) updates its own part
// only. Contacts and rays still name the collider touched. Triggers below it
// stay volumes of their own, placed as any static trigger. The solid colliders
// take the static body's friction and restitution instead of their own.
//
// Like any static collider, it meets bodies only, never other statics.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/physics/ChainStamp.h"

class btCollisionObject;
class btCompoundShape;

namespace kel {

class Collider;
class PhysicsWorld;

class StaticBody final : public Behaviour {
public:
    StaticBody();
    ~StaticBody() override;

    float friction = 0.5f;
    float restitution = 0.0f;

    // Room for this many parts, so they join without growing its lists
    // (a ring that is built in the middle of play).
    void ReserveParts(std::size_t count);

    // The colliders making it up now (tests, benchmarks).
    std::size_t ColliderCount() const { return solids_.size(); }

private:
    friend class PhysicsWorld;

    // What PartStands compares for each part, kept beside solids_ so the
    // look touches only the parts' objects.
    struct Watch {
        const SceneObject* object;
        std::uint32_t version;  // of its transform, when last posed
        bool direct;            // its parent was this object then
    };

    void OnEnable() override;
    void OnDisable() override;

    void AttachSolid(Collider& c);
    void DetachSolid(Collider& c);
    // Places the child shape of solids_[i] where its collider is now.
    void PoseChild(std::size_t i);
    // True when part i sits right under this object, unmoved and not
    // destroyed since it was last posed: most parts, most steps.
    bool PartStands(std::size_t i) const;
    // True when nothing below the object changed since the parts were last looked at.
    bool PartsStand() const;
    void PartsSeen();
    void PartsChanged() { seenStructure_ = kUnseen; }
    void Watched(Watch& w, const Collider& c) const;

    PhysicsWorld* world_ = nullptr;  // set while enabled
    bool dropped_ = false;           // its object was destroyed: out for good
    bool inWorld_ = false;           // its object is in Bullet's world (it holds a solid)
    std::size_t slot_ = 0;           // index in the world's static body list
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionObject> object_;
    std::vector<Collider*> solids_;  // solids_[i] is the compound's child i
    std::vector<Watch> watch_;       // watch_[i] is solids_[i]'s
    glm::vec3 appliedScale_{0};      // the object's lossy scale the children were posed at
    // The object's SubtreeVersion and PosesBelowVersion when its parts were
    // last looked at: while both stand, no part moved, went or was destroyed.
    static constexpr std::uint64_t kUnseen = ~std::uint64_t{0};
    std::uint64_t seenStructure_ = kUnseen;
    std::uint64_t seenPoses_ = kUnseen;
    ChainStamp stamp_;
};

}  // namespace kel
