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
    object_->setCollisionShape(compound_.get());
    object_->setCollisionFlags(object_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    MarkAsStatic(*object_, *this);
}

StaticBody::~StaticBody() {
    if (world_) world_->RemoveStatic(*this);
}

void StaticBody::OnEnable() { Physics::World().AddStatic(*this); }

void StaticBody::OnDisable() {
    if (world_) world_->RemoveStatic(*this);
}

void StaticBody::AttachSolid(Collider& c) {
    c.part_ = solids_.size();
    solids_.push_back(&c);
    c.stamp_.Forget();
    c.stamp_.Update(c.Object(), Object());
    c.ApplyScale(c.GetTransform().LossyScale());
    FramePose pose = PoseIn(Object(), c.Object(), c.LocalCenter());
    compound_->addChildShape(ToBt(pose.point, pose.rotation), c.shape_.get());
}

void StaticBody::DetachSolid(Collider& c) {
    // Bullet moves the last child into the freed index: so does the list.
    std::size_t i = c.part_;
    compound_->removeChildShapeByIndex(static_cast<int>(i));
    solids_[i] = solids_.back();
    solids_[i]->part_ = i;
    solids_.pop_back();
    compound_->recalculateLocalAabb();
}

void StaticBody::PoseChild(std::size_t i) {
    Collider& c = *solids_[i];
    c.ApplyScale(c.GetTransform().LossyScale());
    FramePose pose = PoseIn(Object(), c.Object(), c.LocalCenter());
    compound_->updateChildTransform(static_cast<int>(i), ToBt(pose.point, pose.rotation), false);
}

}  // namespace kel
