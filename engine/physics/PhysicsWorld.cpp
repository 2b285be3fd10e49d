#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StaticBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ColliderLookup.h"
#include "engine/physics/internal/ContactPairs.h"
#include "engine/physics/internal/TriggerSweep.h"
#include "engine/physics/internal/WorldPose.h"

namespace kel {
namespace {

using namespace physics_internal;

// One half of a new pair, waiting for delivery to `self`'s side.
struct PendingEvent {
    Collider* self;   // nulled if it leaves the world during delivery
    Collider* other;  // likewise
    SceneObject* bodyObject;
    bool trigger;
    Contact contact;
};

// Destroyed, looking no higher than `top`.
bool DestroyedBelow(const SceneObject& object, const SceneObject& top) {
    for (const SceneObject* o = &object; o && o != &top; o = o->Parent())
        if (o->IsDestroyedSelf()) return true;
    return false;
}

// Equal but for rounding: turning an object rounds its scale a little.
bool SameScale(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), 1e-5f * glm::max(glm::abs(a), glm::vec3(1))));
}

// The nearest hit, skipping triggers unless asked, and which compound child it was.
struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), hitTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return hitTriggers || object->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }

    bool hitTriggers;
    int childIndex = -1;
};

// The part of a compound a sweep meets first.
struct FirstPart final : btCollisionWorld::ConvexResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        if (r.m_hitFraction < m_closestHitFraction && r.m_localShapeInfo) {
            m_closestHitFraction = r.m_hitFraction;
            part = r.m_localShapeInfo->m_triangleIndex;
        }
        return m_closestHitFraction;
    }
    int part = -1;
};

// Bullet keeps the last step's predictive contacts until the next step, and
// they point at bodies directly: an object leaving the world must not leave
// them behind, or the next look at the contacts reads a freed body.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void ForgetPredictiveContacts() { releasePredictiveContacts(); }

protected:
    // A fast body's predictive contact names no part of the compound it is
    // about to meet; without one it would read as the compound's first part
    // (a deadly piece across the ring, say). The same sweep, against that
    // object alone, finds the part.
    void createPredictiveContacts(btScalar timeStep) override {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        for (int i = 0; i < m_predictiveManifolds.size(); ++i) NamePart(*m_predictiveManifolds[i], timeStep);
    }

private:
    void NamePart(btPersistentManifold& manifold, btScalar timeStep) {
        auto* body = btRigidBody::upcast(const_cast<btCollisionObject*>(manifold.getBody0()));
        const btCollisionObject* hit = manifold.getBody1();
        if (!body || !hit->getCollisionShape()->isCompound()) return;
        btTransform from = body->getWorldTransform(), to;
        body->predictIntegratedTransform(timeStep, to);
        to.setBasis(from.getBasis());
        btSphereShape sphere(body->getCcdSweptSphereRadius());
        FirstPart first;
        objectQuerySingle(&sphere, from, to, const_cast<btCollisionObject*>(hit), hit->getCollisionShape(),
                          hit->getWorldTransform(), first, getDispatchInfo().m_allowedCcdPenetration);
        if (first.part < 0) return;
        for (int j = 0; j < manifold.getNumContacts(); ++j) manifold.getContactPoint(j).m_index1 = first.part;
    }
};

// Bullet's pools of contact manifolds and collision algorithms. Its default
// of 4,096 each (4 MiB, all written at start) is for worlds of many moving
// bodies; ours has a few (a game's tower holds at most 7 of each at once).
// A pool that runs out takes more from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<Collider*> colliders;  // enabled, in this world
    std::vector<Collider*> loose;      // placed on their own or in a body
    std::vector<Collider*> pending;    // enabled, waiting for a placement
    std::vector<Collider*> placing;    // those being placed now, kept for its capacity
    std::vector<Rigidbody*> bodies;    // enabled, in this world
    std::vector<StaticBody*> statics;  // enabled, in this world
    std::vector<btCollisionObject*> moved;  // static objects kept awake for the coming step
    std::vector<btVector3> starts;     // bodies' positions before the step
    std::vector<TouchingPair> swept;   // the step's trigger sweeps
    ContactPairs pairs;
    std::vector<PendingEvent> events;  // the step's, while they are delivered
    std::vector<Collider*> below;      // MarkBelowPending's, kept for its capacity
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(btVector3(0, -9.81f, 0));
    // Static colliders are sleeping objects whose boxes we refresh when they move.
    impl_->world.setForceUpdateAllAabbs(false);
    impl_->events.reserve(2 * ContactPairs::kPairsAhead);  // two halves a pair
    impl_->swept.reserve(ContactPairs::kPairsAhead);
}

PhysicsWorld::~PhysicsWorld() {
    while (!impl_->colliders.empty()) RemoveCollider(*impl_->colliders.back());
    while (!impl_->bodies.empty()) RemoveBody(*impl_->bodies.back());
    while (!impl_->statics.empty()) RemoveStatic(*impl_->statics.back());
}

btDiscreteDynamicsWorld& PhysicsWorld::Bullet() { return impl_->world; }

void PhysicsWorld::SetGravity(glm::vec3 gravity) { impl_->world.setGravity(ToBt(gravity)); }

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(impl_->world.getGravity()); }

void PhysicsWorld::Reserve(std::size_t colliders, std::size_t staticBodies) {
    impl_->colliders.reserve(colliders);
    impl_->loose.reserve(colliders);
    impl_->pending.reserve(colliders);
    impl_->placing.reserve(colliders);
    impl_->below.reserve(colliders);
    impl_->statics.reserve(staticBodies);
    impl_->moved.reserve(staticBodies + colliders);
}

std::size_t PhysicsWorld::ColliderCount() const { return impl_->colliders.size(); }

std::size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }

std::size_t PhysicsWorld::StaticBodyCount() const { return impl_->statics.size(); }

// ---------------------------------------------------------------- membership

// Members of the world's lists know their slot, so they leave at once.
template <class T>
void PhysicsWorld::Join(std::vector<T*>& list, T& member) {
    member.slot_ = list.size();
    list.push_back(&member);
}

template <class T>
void PhysicsWorld::Leave(std::vector<T*>& list, T& member) {
    KEL_ASSERT(member.slot_ < list.size() && list[member.slot_] == &member, "a member leaves from its own slot");
    list[member.slot_] = list.back();
    list[member.slot_]->slot_ = member.slot_;
    list.pop_back();
}

void PhysicsWorld::AddCollider(Collider& c) {
    KEL_ASSERT(!c.world_ || c.world_ == this, "a collider is in one physics world at a time");
    if (c.world_) return;
    c.world_ = this;
    c.dropped_ = false;
    Join(impl_->colliders, c);
    MarkPending(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    KEL_ASSERT(!c.world_ || c.world_ == this, "a collider leaves the physics world it is in");
    if (c.world_ != this) return;
    Unplace(c);
    impl_->pairs.Forget(&c);
    for (PendingEvent& e : impl_->events)
        if (e.self == &c || e.other == &c) e.self = e.other = nullptr;
    if (c.pending_) std::erase(impl_->pending, &c);
    c.pending_ = false;
    Leave(impl_->colliders, c);
    c.world_ = nullptr;
}

void PhysicsWorld::MarkPending(Collider& c) {
    if (c.pending_) return;
    c.pending_ = true;
    impl_->pending.push_back(&c);
}

// Colliders below a new carrier may belong to it from the next step.
void PhysicsWorld::MarkBelowPending(SceneObject& root) {
    std::vector<Collider*>& below = impl_->below;
    below.clear();
    root.AppendComponentsInChildren<Collider>(true, below);
    for (Collider* c : below)
        if (c->world_ == this) MarkPending(*c);
    below.clear();
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    KEL_ASSERT(!rb.world_ || rb.world_ == this, "a body is in one physics world at a time");
    if (rb.world_) return;
    rb.world_ = this;
    rb.dropped_ = false;
    Join(impl_->bodies, rb);
    rb.stamp_.Forget();
    rb.ApplySettings(Gravity());
    rb.PlaceAtTransform(true);
    impl_->world.addRigidBody(rb.body_.get());
    rb.inWorld_ = true;
    MarkBelowPending(rb.Object());
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    KEL_ASSERT(!rb.world_ || rb.world_ == this, "a body leaves the physics world it is in");
    if (rb.world_ != this) return;
    Drop(rb);
    Leave(impl_->bodies, rb);
    rb.world_ = nullptr;
}

void PhysicsWorld::AddStatic(StaticBody& s) {
    KEL_ASSERT(!s.world_ || s.world_ == this, "a static body is in one physics world at a time");
    if (s.world_) return;
    s.world_ = this;
    s.dropped_ = false;
    Join(impl_->statics, s);
    MarkBelowPending(s.Object());
}

void PhysicsWorld::RemoveStatic(StaticBody& s) {
    KEL_ASSERT(!s.world_ || s.world_ == this, "a static body leaves the physics world it is in");
    if (s.world_ != this) return;
    Drop(s);
    Leave(impl_->statics, s);
    s.world_ = nullptr;
}

// ---------------------------------------------------------------- placement

PhysicsWorld::Carrier PhysicsWorld::CarrierOf(const Collider& c) const {
    for (const SceneObject* o = &c.Object(); o; o = o->Parent()) {
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->world_ == this && !rb->dropped_) return {rb, nullptr};
        if (auto* s = o->GetComponent<StaticBody>(); s && s->world_ == this && !s->dropped_) return {nullptr, s};
    }
    return {};
}

void PhysicsWorld::Place(Collider& c) {
    if (c.Object().IsDestroyed()) return Drop(c);
    Carrier carrier = CarrierOf(c);
    if (c.placement_ != Collider::Placement::None && Carrier{c.body_, c.static_} == carrier) return;
    Unplace(c);
    if (!c.BuildShape()) return;  // stays out; the shape reported why
    c.body_ = carrier.body;
    c.static_ = carrier.group;
    if (carrier.body && !c.isTrigger) {
        c.placement_ = Collider::Placement::InBody;
        JoinLoose(c);
        carrier.body->AttachSolid(c);
    } else if (carrier.group && !c.isTrigger) {
        PlaceInStatic(c, *carrier.group);
    } else {
        PlaceOwn(c, carrier.body);
    }
}

void PhysicsWorld::PlaceInStatic(Collider& c, StaticBody& s) {
    c.placement_ = Collider::Placement::InStatic;
    btCollisionObject& object = *s.object_;
    if (!s.inWorld_) {
        // Its first solid: the object joins where the static body stands.
        s.stamp_.Forget();
        s.stamp_.Update(s.Object());
        WorldPose pose = PoseOf(s.Object(), glm::vec3(0));
        s.appliedScale_ = pose.scale;
        object.setWorldTransform(ToBt(pose.point, pose.rotation));
    }
    s.AttachSolid(c);
    if (s.inWorld_) {
        if (!object.isActive()) impl_->world.updateSingleAabb(&object);
        return;
    }
    object.setFriction(s.friction);
    object.setRestitution(s.restitution);
    object.forceActivationState(ISLAND_SLEEPING);
    impl_->world.addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                                    btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    s.inWorld_ = true;
}

void PhysicsWorld::PlaceOwn(Collider& c, Rigidbody* carrier) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(object->getCollisionFlags() | flags);
    object->setFriction(c.friction);
    object->setRestitution(c.restitution);
    MarkAsCollider(*object, c);
    c.object_ = std::move(object);
    c.placement_ = Collider::Placement::Own;
    JoinLoose(c);
    c.stamp_.Forget();
    SyncOwn(c);

    if (carrier) {
        // Rides with a body: meets statics and bodies, never its own body.
        c.object_->setIgnoreCollisionCheck(carrier->body_.get(), true);
        c.object_->forceActivationState(DISABLE_DEACTIVATION);
        impl_->world.addCollisionObject(c.object_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else {
        // Static: meets bodies only, and sleeps so Bullet leaves its box alone.
        c.object_->forceActivationState(ISLAND_SLEEPING);
        impl_->world.addCollisionObject(c.object_.get(), btBroadphaseProxy::StaticFilter,
                                        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
}

// Takes an object out of Bullet's world, waking what rested on it.
void PhysicsWorld::RemoveObject(btCollisionObject& object) {
    std::erase(impl_->moved, &object);
    WakeTouching(object);
    impl_->world.ForgetPredictiveContacts();
    impl_->world.removeCollisionObject(&object);
}

void PhysicsWorld::JoinLoose(Collider& c) {
    c.looseSlot_ = impl_->loose.size();
    impl_->loose.push_back(&c);
}

void PhysicsWorld::LeaveLoose(Collider& c) {
    std::vector<Collider*>& loose = impl_->loose;
    KEL_ASSERT(c.looseSlot_ < loose.size() && loose[c.looseSlot_] == &c, "a loose collider leaves from its own slot");
    loose[c.looseSlot_] = loose.back();
    loose[c.looseSlot_]->looseSlot_ = c.looseSlot_;
    loose.pop_back();
}

void PhysicsWorld::Unplace(Collider& c) {
    if (c.placement_ == Collider::Placement::Own || c.placement_ == Collider::Placement::InBody) LeaveLoose(c);
    if (c.placement_ == Collider::Placement::Own) {
        RemoveObject(*c.object_);
        c.object_.reset();
    } else if (c.placement_ == Collider::Placement::InBody) {
        c.body_->DetachSolid(c);
    } else if (c.placement_ == Collider::Placement::InStatic) {
        StaticBody& s = *c.static_;
        s.DetachSolid(c);
        if (s.solids_.empty()) {
            RemoveObject(*s.object_);
            s.inWorld_ = false;
        } else {
            Moved(*s.object_, true);
        }
    }
    c.placement_ = Collider::Placement::None;
    c.body_ = nullptr;
    c.static_ = nullptr;
}

void PhysicsWorld::Drop(Collider& c) {
    Unplace(c);
    impl_->pairs.Forget(&c);
    c.dropped_ = true;
}

void PhysicsWorld::Drop(Rigidbody& rb) {
    if (rb.inWorld_) {
        impl_->world.ForgetPredictiveContacts();
        impl_->world.removeRigidBody(rb.body_.get());
    }
    rb.inWorld_ = false;
    rb.dropped_ = true;
    // Its colliders find their new place (another body, or static) next step.
    for (Collider* c : impl_->colliders) {
        if (c->body_ != &rb) continue;
        Unplace(*c);
        if (!c->dropped_) MarkPending(*c);
    }
}

void PhysicsWorld::Drop(StaticBody& s) {
    s.dropped_ = true;
    // Its colliders find their new place next step. The solids go in one go
    // rather than a part at a time.
    if (s.inWorld_) RemoveObject(*s.object_);
    s.inWorld_ = false;
    for (Collider* c : s.solids_) {
        c->placement_ = Collider::Placement::None;
        c->static_ = nullptr;
        if (!c->dropped_) MarkPending(*c);
    }
    s.solids_.clear();
    s.watch_.clear();
    while (s.compound_->getNumChildShapes() > 0) s.compound_->removeChildShapeByIndex(s.compound_->getNumChildShapes() - 1);
    for (Collider* c : impl_->colliders) {
        if (c->static_ != &s) continue;  // its triggers
        Unplace(*c);
        if (!c->dropped_) MarkPending(*c);
    }
}

// A body resting on something that moves or goes must not sleep on in the air.
void PhysicsWorld::WakeTouching(btCollisionObject& object) {
    for (int i = 0; i < impl_->dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
        if (m->getBody0() == &object) const_cast<btCollisionObject*>(m->getBody1())->activate();
        if (m->getBody1() == &object) const_cast<btCollisionObject*>(m->getBody0())->activate();
    }
}

void PhysicsWorld::SyncOwn(Collider& c) {
    ChainChange change = c.stamp_.Update(c.Object());
    if (change == ChainChange::None) return;
    if (change == ChainChange::Reparented && CarrierOf(c) != Carrier{c.body_, c.static_})
        MarkPending(c);  // joins or leaves a body next step
    WorldPose pose = PoseOf(c.Object(), c.LocalCenter());
    c.ApplyScale(pose.scale);
    c.object_->setWorldTransform(ToBt(pose.point, pose.rotation));
    if (!c.object_->getBroadphaseHandle()) return;  // not added yet
    Moved(*c.object_, !c.body_);
}

void PhysicsWorld::SyncStatic(StaticBody& s) {
    bool moved = false, reshaped = false;
    if (s.stamp_.Update(s.Object()) != ChainChange::None) {
        WorldPose pose = PoseOf(s.Object(), glm::vec3(0));
        s.object_->setWorldTransform(ToBt(pose.point, pose.rotation));
        moved = true;
        // Parts lie in the body's unscaled frame: a new scale moves them all,
        // and under a scale unequal across axes every turn reshapes them.
        if (!SameScale(pose.scale, s.appliedScale_) || !SameScale(pose.scale, glm::vec3(pose.scale.x))) {
            s.appliedScale_ = pose.scale;
            for (std::size_t i = 0; i < s.solids_.size(); ++i) s.PoseChild(i);
            reshaped = true;
        }
    }
    // Most steps nothing below the body changed: its parts are not looked at one by one.
    bool look = !s.PartsStand();
    for (std::size_t i = 0; look && i < s.solids_.size();) {
        if (s.PartStands(i)) {
            ++i;
            continue;
        }
        Collider& c = *s.solids_[i];
        // Whatever is above the static body is its own check, in Prepare.
        if (DestroyedBelow(c.Object(), s.Object())) {
            Drop(c);  // the last part now sits at i
            continue;
        }
        ChainChange change = c.stamp_.Update(c.Object(), s.Object());
        if (change != ChainChange::None) {
            if (change == ChainChange::Reparented && CarrierOf(c) != Carrier{nullptr, &s})
                MarkPending(c);  // leaves it next step; until then it is where it is now
            s.PoseChild(i);
            reshaped = true;
        }
        ++i;
    }
    if (look) s.PartsSeen();
    if (!s.inWorld_) return;  // its last part went
    if (reshaped) s.compound_->recalculateLocalAabb();
    if (moved || reshaped) Moved(*s.object_, true);
}

// A static object that moved wakes the bodies it leaves now and stays awake
// for one step, so Bullet wakes the bodies it moves against.
void PhysicsWorld::Moved(btCollisionObject& object, bool isStatic) {
    WakeTouching(object);
    if (isStatic && object.getActivationState() == ISLAND_SLEEPING) {
        object.forceActivationState(ACTIVE_TAG);
        impl_->moved.push_back(&object);
    }
    // An awake object's box is refreshed by Bullet before the step (and by
    // Raycast) anyway; only one that stays asleep needs it now.
    if (!object.isActive()) impl_->world.updateSingleAabb(&object);
}

void PhysicsWorld::PutMovedToSleep() {
    for (btCollisionObject* object : impl_->moved) object->forceActivationState(ISLAND_SLEEPING);
    impl_->moved.clear();
}

void PhysicsWorld::Prepare() {
    for (std::size_t i = 0; i < impl_->bodies.size(); ++i)  // Drop keeps the list as it is
        if (Rigidbody* rb = impl_->bodies[i]; rb->inWorld_ && rb->Object().IsDestroyed()) Drop(*rb);
    for (StaticBody* s : impl_->statics)
        if (!s->dropped_ && s->Object().IsDestroyed()) Drop(*s);

    // The two lists trade places, each keeping its capacity: placing may mark more for the next step.
    std::vector<Collider*>& placing = impl_->placing;
    placing.swap(impl_->pending);
    for (Collider* c : placing) {
        c->pending_ = false;
        if (!c->dropped_) Place(*c);
    }
    placing.clear();

    glm::vec3 gravity = Gravity();
    for (Rigidbody* rb : impl_->bodies) {
        if (!rb->inWorld_) continue;
        rb->ApplySettings(gravity);
        rb->PlaceAtTransform(false);
    }
    for (std::size_t i = 0; i < impl_->loose.size();) {
        Collider* c = impl_->loose[i];
        if (c->Object().IsDestroyed()) {
            Drop(*c);  // it leaves the list: the last one now sits at i
            continue;
        }
        if (c->placement_ == Collider::Placement::Own) SyncOwn(*c);
        ++i;
    }
    for (StaticBody* s : impl_->statics) {
        if (!s->inWorld_) continue;
        s->object_->setFriction(s->friction);
        s->object_->setRestitution(s->restitution);
        SyncStatic(*s);
    }
    for (Rigidbody* rb : impl_->bodies) {
        if (!rb->inWorld_) continue;
        for (Collider* c : rb->solids_)
            if (c->stamp_.Update(c->Object()) == ChainChange::Reparented && CarrierOf(*c) != Carrier{rb, nullptr})
                MarkPending(*c);
        rb->SyncChildColliders();
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::FixedStep(float dt) {
    Prepare();
    auto& starts = impl_->starts;
    starts.clear();
    for (Rigidbody* rb : impl_->bodies) starts.push_back(rb->body_->getWorldTransform().getOrigin());

    impl_->world.stepSimulation(dt, 0, dt);

    PutMovedToSleep();
    std::vector<TouchingPair>& swept = impl_->swept;
    swept.clear();
    for (std::size_t i = 0; i < impl_->bodies.size(); ++i) {
        Rigidbody& rb = *impl_->bodies[i];
        if (!rb.inWorld_) continue;
        rb.WriteBack();
        const btVector3& end = rb.body_->getWorldTransform().getOrigin();
        if (rb.continuousCollision && !rb.solids_.empty() && rb.innerRadius_ > 0 &&
            starts[i].distance(end) > Rigidbody::kSweepThreshold * rb.innerRadius_) {
            SweepThroughTriggers(impl_->world, *rb.body_, *rb.solids_[0], starts[i], end, rb.innerRadius_,
                                 impl_->pairs, kTouchDistance, swept);
        }
    }
    DeliverNewPairs(swept);
}

void PhysicsWorld::DeliverNewPairs(const std::vector<physics_internal::TouchingPair>& swept) {
    const std::vector<TouchingPair>& fresh = impl_->pairs.Advance(impl_->dispatcher, kTouchDistance, swept);
    if (fresh.empty()) return;
    auto& events = impl_->events;
    events.clear();
    for (const TouchingPair& p : fresh) {
        bool trigger = p.a->isTrigger || p.b->isTrigger;
        auto bodyObject = [](Collider* c) { return c->body_ ? &c->body_->Object() : nullptr; };
        events.push_back({p.a, p.b, bodyObject(p.a), trigger, {&p.b->Object(), p.b, p.pointOnB, p.normalOnA}});
        events.push_back({p.b, p.a, bodyObject(p.b), trigger, {&p.a->Object(), p.a, p.pointOnA, -p.normalOnA}});
    }
    // Handlers may add or remove colliders: RemoveCollider clears the events
    // that name a collider on its way out.
    for (std::size_t i = 0; i < events.size(); ++i) {
        SceneObject* own = events[i].self ? &events[i].self->Object() : nullptr;
        Deliver(i, own);
        if (events[i].bodyObject != own) Deliver(i, events[i].bodyObject);
    }
    events.clear();
}

void PhysicsWorld::Deliver(std::size_t index, SceneObject* target) {
    if (!target) return;
    auto& events = impl_->events;
    for (std::size_t k = 0; k < target->Behaviours().size(); ++k) {
        const PendingEvent& e = events[index];
        if (!e.self || !e.other) return;
        if (target->IsDestroyed() || e.other->Object().IsDestroyed()) return;
        Behaviour* b = target->Behaviours()[k].get();
        if (!b->IsEnabled()) continue;
        if (e.trigger) {
            Collider* other = e.other;
            LogHookFailure(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(*other); });
        } else {
            Contact contact = e.contact;
            LogHookFailure(*b, "OnContactBegin", [&] { b->OnContactBegin(contact); });
        }
    }
}

// ---------------------------------------------------------------- rays

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                bool hitTriggers) {
    float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0)) return std::nullopt;
    glm::vec3 dir = direction / length;
    Prepare();
    impl_->world.updateAabbs();  // bodies moved by the last step

    // An endless ray ends just past the farthest corner of everything there is.
    btVector3 lo, hi;
    impl_->broadphase.getBroadphaseAabb(lo, hi);
    float reach = 1;
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 p{(corner & 1 ? hi : lo).x(), (corner & 2 ? hi : lo).y(), (corner & 4 ? hi : lo).z()};
        reach = std::max(reach, glm::length(p - origin) + 1);
    }
    float distance = std::min(maxDistance, reach);

    btVector3 from = ToBt(origin), to = ToBt(origin + dir * distance);
    ClosestRay ray(from, to, hitTriggers);
    impl_->world.rayTest(from, to, ray);
    if (!ray.hasHit()) return std::nullopt;
    Collider* c = ColliderOf(ray.m_collisionObject, ray.childIndex);
    if (!c) return std::nullopt;
    return RaycastHit{c, &c->Object(), ToGlm(ray.m_hitPointWorld), glm::normalize(ToGlm(ray.m_hitNormalWorld)),
                      ray.m_closestHitFraction * distance};
}

}  // namespace kel
