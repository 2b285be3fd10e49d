/*
 * Keeps one Bullet body in step with a scene object. RebuildShape turns the solid colliders in
 * solids_ into its collision shape, and SyncChildColliders picks up later changes of scale or pose
 * without a rebuild. PlaceAtTransform carries the object's pose to Bullet and WriteBack carries it
 * the other way; both update stamp_, which is how a move made elsewhere is told from the body's
 * own result.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ColliderLookup.h"
#include "engine/physics/internal/WorldPose.h"

namespace kel {
namespace {

using namespace physics_internal;

}  // namespace

Rigidbody::Rigidbody() : compound_(std::make_unique<btCompoundShape>()) {
    shape_ = compound_.get();
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape_, btVector3(0, 0, 0));
    body_ = std::make_unique<btRigidBody>(info);
    MarkAsBody(*body_, *this);
}

Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this);
}

glm::vec3 Rigidbody::Velocity() const { return ToGlm(body_->getLinearVelocity()); }

void Rigidbody::SetVelocity(glm::vec3 v) {
    // A locked axis has factor 0: with y locked, (3, -2, 1) is stored as (3, 0, 1).
    body_->setLinearVelocity(ToBt(v) * FactorOf(lockPosition));
    body_->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const { return ToGlm(body_->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
    body_->setAngularVelocity(ToBt(w) * FactorOf(lockRotation));
    body_->activate(true);
}

bool Rigidbody::IsSleeping() const { return body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() { body_->activate(true); }

void Rigidbody::OnEnable() { Physics::World().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::AttachSolid(Collider& c) {
    c.stamp_.Forget();
    c.ApplyScale(c.GetTransform().LossyScale());
    solids_.push_back(&c);
    RebuildShape();
}

void Rigidbody::DetachSolid(Collider& c) {
    std::erase(solids_, &c);
    RebuildShape();
}

namespace {

// Where a collider's shape sits in its body's frame.
btTransform PoseInBody(const SceneObject& body, const Collider& c, glm::vec3 center) {
    FramePose pose = PoseIn(body, c.Object(), center);
    return ToBt(pose.point, pose.rotation);
}

}  // namespace

// Child i of the compound must be solids_[i], as SyncChildColliders assumes, so the list is
// emptied and refilled in order: Bullet fills a removed child's place with the last one.
void Rigidbody::RebuildShape() {
    while (compound_->getNumChildShapes() > 0) compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
    // A lone collider centred on the body is used as it is: a convex shape
    // gets Bullet's motion clamping on top of the predictive contacts.
    bool lone = solids_.size() == 1 && &solids_[0]->Object() == &Object() && solids_[0]->LocalCenter() == glm::vec3(0);
    if (lone) {
        shape_ = solids_[0]->shape_.get();
    } else {
        shape_ = compound_.get();
        for (Collider* c : solids_) compound_->addChildShape(PoseInBody(Object(), *c, c->LocalCenter()), c->shape_.get());
    }
    // The body is out of the world while its shape changes; adding it again gives it a fresh
    // broadphase entry, with no contacts cached for the old shape.
    if (inWorld_) world_->Bullet().removeRigidBody(body_.get());
    body_->setCollisionShape(shape_);
    UpdateMassAndSweep();
    if (inWorld_) world_->Bullet().addRigidBody(body_.get());
}

void Rigidbody::UpdateMassAndSweep() {
    float m = std::max(mass, kMinimumMass);
    btVector3 inertia(0, 0, 0);
    shape_->calculateLocalInertia(m, inertia);
    body_->setMassProps(m, inertia);
    body_->updateInertiaTensor();
    // The raw field is kept, not the clamped m: a mass of 0 is applied as 0.0001 yet compares
    // equal next step, so nothing is recomputed.
    appliedMass_ = mass;

    btVector3 lo, hi;
    shape_->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    innerRadius_ = std::max(0.0f, std::min({half.x(), half.y(), half.z()}));
}

void Rigidbody::ApplySettings(glm::vec3 worldGravity) {
    if (mass != appliedMass_) UpdateMassAndSweep();
    btVector3 linear = FactorOf(lockPosition), angular = FactorOf(lockRotation);
    body_->setLinearFactor(linear);
    body_->setAngularFactor(angular);
    // The factors only limit new impulses; speed gained before an axis was locked has to be
    // removed here.
    body_->setLinearVelocity(body_->getLinearVelocity() * linear);
    body_->setAngularVelocity(body_->getAngularVelocity() * angular);
    body_->setFriction(friction);
    body_->setRestitution(restitution);

    if (useGravity) {
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Bullet stores gravity as a force made from the current mass, so a changed mass must be
        // applied before this.
        body_->setGravity(ToBt(worldGravity));
    } else {
        // Without this flag, addRigidBody in RebuildShape would give the body the world's gravity
        // again.
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }

    // The state is forced because the plain setter refuses to leave DISABLE_DEACTIVATION; acting
    // only on a change lets a sleeping body stay asleep.
    bool neverSleeps = body_->getActivationState() == DISABLE_DEACTIVATION;
    if (!sleepEnabled && !neverSleeps) body_->forceActivationState(DISABLE_DEACTIVATION);
    if (sleepEnabled && neverSleeps) body_->forceActivationState(ACTIVE_TAG);

    body_->setCcdMotionThreshold(continuousCollision ? kSweepThreshold * innerRadius_ : 0.0f);
    body_->setCcdSweptSphereRadius(continuousCollision ? kSweptRadius * innerRadius_ : 0.0f);
}

void Rigidbody::SyncChildColliders() {
    bool rescaled = false;
    for (Collider* c : solids_) rescaled |= c->ApplyScale(c->GetTransform().LossyScale());
    if (shape_ == compound_.get()) {
        for (int i = 0; i < compound_->getNumChildShapes(); ++i)
            compound_->updateChildTransform(i, PoseInBody(Object(), *solids_[i], solids_[i]->LocalCenter()), false);
        compound_->recalculateLocalAabb();
    }
    if (rescaled) UpdateMassAndSweep();
}

void Rigidbody::PlaceAtTransform(bool always) {
    // The stamp is updated even when always is set, so this placement is not taken for a new move
    // next step.
    if (stamp_.Update(Object()) == ChainChange::None && !always) return;
    const Transform& t = GetTransform();
    btTransform pose = ToBt(t.Position(), t.Rotation());
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    body_->activate(true);
    if (inWorld_) world_->Bullet().updateSingleAabb(body_.get());
}

void Rigidbody::WriteBack() {
    if (!body_->isActive()) return;
    const btTransform& pose = body_->getWorldTransform();
    GetTransform().SetPosition(ToGlm(pose.getOrigin()));
    GetTransform().SetRotation(ToGlm(pose.getRotation()));
    // Absorbs the body's own write; otherwise the next PlaceAtTransform would see a move and wake
    // the body every step, and it could never stay asleep.
    stamp_.Update(Object());
}

}  // namespace kel
