/*
 * Ties a collider's shape to its component's life: enabling joins the physics world, disabling or
 * destruction leaves it, and the shape is built when first needed and rescaled only when the scale
 * differs.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/BulletMath.h"

namespace kel {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::Refresh() {
    // Unplaced first, because the world's objects still point at the shape about to be freed.
    if (world_) world_->Unplace(*this);
    shape_.reset();
    if (world_ && !dropped_) world_->MarkPending(*this);
}

bool Collider::BuildShape() {
    if (shape_) return true;
    shape_ = CreateShape();
    if (!shape_) return false;
    shape_->setUserPointer(this);
    // Marks the new shape as unscaled, so the next nonzero scale is seen as a change.
    appliedScale_ = glm::vec3(0);
    return true;
}

void Collider::ScaleShape(btCollisionShape& shape, glm::vec3 lossyScale) const {
    shape.setLocalScaling(physics_internal::ToBt(glm::abs(lossyScale)));
}

bool Collider::ApplyScale(glm::vec3 lossyScale) {
    if (lossyScale == appliedScale_) return false;
    ScaleShape(*shape_, lossyScale);
    appliedScale_ = lossyScale;
    return true;
}

void Collider::OnEnable() { Physics::World().AddCollider(*this); }

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    object_.reset();
    shape_.reset();
}

}  // namespace kel
