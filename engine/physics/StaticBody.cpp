/*
 * Keeps one Bullet compound in step with a set of colliders, each of them one child shape placed
 * in this object's frame. Attaching and detaching keep three lists in the same order: the
 * compound's children, solids_ and watch_, with c.part_ as the shared index. The version checks
 * let a caller skip parts that have not moved, and PoseChild refreshes a single one that has.
 */
#include "engine/physics/StaticBody.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ColliderLookup.h"
#include "engine/physics/internal/WorldPose.h"

namespace kel {

using namespace physics_internal;

StaticBody::StaticBody()
    : compound_(std::make_unique<btCompoundShape>()), object_(std::make_unique<btCollisionObject>()) {
    // The collision object holds a raw pointer to the compound. compound_ is declared before
    // object_, so it is destroyed after it.
    object_->setCollisionShape(compound_.get());
    object_->setCollisionFlags(object_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    MarkAsStatic(*object_, *this);
}

StaticBody::~StaticBody() {
    if (world_) world_->RemoveStatic(*this);
}

void StaticBody::ReserveParts(std::size_t count) {
    solids_.reserve(count);
    watch_.reserve(count);
}

void StaticBody::OnEnable() { Physics::World().AddStatic(*this); }

void StaticBody::OnDisable() {
    if (world_) world_->RemoveStatic(*this);
}

// The part's index is the list size before the push, which is also the index Bullet gives the new
// child.
void StaticBody::AttachSolid(Collider& c) {
    PartsChanged();
    c.part_ = solids_.size();
    solids_.push_back(&c);
    c.stamp_.Forget();
    c.stamp_.Update(c.Object(), Object());
    c.ApplyScale(c.GetTransform().LossyScale());
    FramePose pose = PoseIn(Object(), c.Object(), c.LocalCenter());
    // The pose carries no scale, so the shape must have been scaled already: Bullet grows the
    // compound's bounds from the child as it is added.
    compound_->addChildShape(ToBt(pose.point, pose.rotation), c.shape_.get());
    watch_.push_back({});
    Watched(watch_.back(), c);
}

void StaticBody::DetachSolid(Collider& c) {
    // Bullet moves the last child into the freed index: so does the list.
    PartsChanged();
    // With parts A, B, C, removing A leaves C, B, and C's part_ becomes 0. When the last part
    // goes, the copies write it onto itself before the pop.
    std::size_t i = c.part_;
    compound_->removeChildShapeByIndex(static_cast<int>(i));
    solids_[i] = solids_.back();
    solids_[i]->part_ = i;
    solids_.pop_back();
    watch_[i] = watch_.back();
    watch_.pop_back();
    // Removing a child does not shrink the compound's bounds, so they are computed again here.
    compound_->recalculateLocalAabb();
}

void StaticBody::PoseChild(std::size_t i) {
    Collider& c = *solids_[i];
    c.ApplyScale(c.GetTransform().LossyScale());
    FramePose pose = PoseIn(Object(), c.Object(), c.LocalCenter());
    // Passing false leaves the compound's bounds as they were, so several parts can be posed
    // before one recalculation by the caller.
    compound_->updateChildTransform(static_cast<int>(i), ToBt(pose.point, pose.rotation), false);
    Watched(watch_[i], c);
}

void StaticBody::Watched(Watch& w, const Collider& c) const {
    w.object = &c.Object();
    w.version = c.Object().transform.Version();
    w.direct = c.Object().Parent() == &Object();
}

// Both counters must match what PartsSeen stored. PartsChanged overwrites only the structure one,
// which is enough to make this false until the next PartsSeen.
bool StaticBody::PartsStand() const {
    return seenStructure_ == Object().SubtreeVersion() && seenPoses_ == Object().PosesBelowVersion();
}

void StaticBody::PartsSeen() {
    seenStructure_ = Object().SubtreeVersion();
    seenPoses_ = Object().PosesBelowVersion();
}

// Gives false for a part deeper than a direct child, however still it is, because w.direct was
// recorded as false.
bool StaticBody::PartStands(std::size_t i) const {
    const Watch& w = watch_[i];
    const SceneObject& o = *w.object;
    return w.direct && o.Parent() == &Object() && o.transform.Version() == w.version && !o.IsDestroyedSelf();
}

}  // namespace kel
