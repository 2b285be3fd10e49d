#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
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

// A handler that throws costs an error line, never the frame.
template <class F>
void CallHandler(const Behaviour& b, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& ex) {
        log::Error(std::string("Exception in ") + hook + " of '" + b.Object().name + "': " + ex.what());
    } catch (...) {
        log::Error(std::string("Exception in ") + hook + " of '" + b.Object().name + "'");
    }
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

// Bullet keeps the last step's predictive contacts until the next step, and
// they point at bodies directly: an object leaving the world must not leave
// them behind, or the next look at the contacts reads a freed body.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void ForgetPredictiveContacts() { releasePredictiveContacts(); }
};

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<Collider*> colliders;  // enabled, in this world
    std::vector<Collider*> pending;    // enabled, waiting for a placement
    std::vector<Rigidbody*> bodies;    // enabled, in this world
    std::vector<Collider*> moved;      // static colliders kept awake for the coming step
    std::vector<btVector3> starts;     // bodies' positions before the step
    std::vector<TouchingPair> swept;   // the step's trigger sweeps
    ContactPairs pairs;
    std::vector<PendingEvent> events;  // the step's, while they are delivered
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(btVector3(0, -9.81f, 0));
    // Static colliders are sleeping objects whose boxes we refresh when they move.
    impl_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    while (!impl_->colliders.empty()) RemoveCollider(*impl_->colliders.back());
    while (!impl_->bodies.empty()) RemoveBody(*impl_->bodies.back());
}

btDiscreteDynamicsWorld& PhysicsWorld::Bullet() { return impl_->world; }

void PhysicsWorld::SetGravity(glm::vec3 gravity) { impl_->world.setGravity(ToBt(gravity)); }

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(impl_->world.getGravity()); }

std::size_t PhysicsWorld::ColliderCount() const { return impl_->colliders.size(); }

std::size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }

// ---------------------------------------------------------------- membership

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    c.dropped_ = false;
    c.slot_ = impl_->colliders.size();
    impl_->colliders.push_back(&c);
    MarkPending(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.world_ != this) return;
    Unplace(c);
    impl_->pairs.Forget(&c);
    for (PendingEvent& e : impl_->events)
        if (e.self == &c || e.other == &c) e.self = e.other = nullptr;
    if (c.pending_) std::erase(impl_->pending, &c);
    c.pending_ = false;
    auto& list = impl_->colliders;
    list[c.slot_] = list.back();
    list[c.slot_]->slot_ = c.slot_;
    list.pop_back();
    c.world_ = nullptr;
}

void PhysicsWorld::MarkPending(Collider& c) {
    if (c.pending_) return;
    c.pending_ = true;
    impl_->pending.push_back(&c);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.world_) return;
    rb.world_ = this;
    rb.dropped_ = false;
    rb.slot_ = impl_->bodies.size();
    impl_->bodies.push_back(&rb);
    rb.stamp_.Forget();
    rb.ApplySettings(Gravity());
    rb.PlaceAtTransform(true);
    impl_->world.addRigidBody(rb.body_.get());
    rb.inWorld_ = true;
    // Colliders below it, static until now, become part of it at the next step.
    for (Collider* c : rb.Object().GetComponentsInChildren<Collider>(true))
        if (c->world_ == this) MarkPending(*c);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (rb.world_ != this) return;
    Drop(rb);
    auto& list = impl_->bodies;
    list[rb.slot_] = list.back();
    list[rb.slot_]->slot_ = rb.slot_;
    list.pop_back();
    rb.world_ = nullptr;
}

// ---------------------------------------------------------------- placement

Rigidbody* PhysicsWorld::CarrierOf(const Collider& c) const {
    for (const SceneObject* o = &c.Object(); o; o = o->Parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->world_ == this && !rb->dropped_) return rb;
    return nullptr;
}

void PhysicsWorld::Place(Collider& c) {
    if (c.Object().IsDestroyed()) return Drop(c);
    Rigidbody* carrier = CarrierOf(c);
    if (c.placement_ != Collider::Placement::None && c.body_ == carrier) return;
    Unplace(c);
    if (!c.shape_) {
        c.shape_ = c.CreateShape();
        if (!c.shape_) return;  // stays out; the shape reported why
        c.shape_->setUserPointer(&c);
        c.appliedScale_ = glm::vec3(0);
    }
    c.body_ = carrier;
    if (carrier && !c.isTrigger) {
        c.placement_ = Collider::Placement::InBody;
        carrier->AttachSolid(c);
    } else {
        PlaceOwn(c, carrier);
    }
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

void PhysicsWorld::Unplace(Collider& c) {
    if (c.placement_ == Collider::Placement::Own) {
        if (c.object_->getActivationState() == ACTIVE_TAG && !c.body_) std::erase(impl_->moved, &c);
        WakeTouching(*c.object_);
        impl_->world.ForgetPredictiveContacts();
        impl_->world.removeCollisionObject(c.object_.get());
        c.object_.reset();
    } else if (c.placement_ == Collider::Placement::InBody) {
        c.body_->DetachSolid(c);
    }
    c.placement_ = Collider::Placement::None;
    c.body_ = nullptr;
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
    if (change == ChainChange::Reparented && CarrierOf(c) != c.body_) MarkPending(c);  // joins or leaves a body next step
    WorldPose pose = PoseOf(c.Object(), c.LocalCenter());
    c.ApplyScale(pose.scale);
    c.object_->setWorldTransform(ToBt(pose.point, pose.rotation));
    if (!c.object_->getBroadphaseHandle()) return;  // not added yet
    // Wake the bodies it leaves now; it stays awake for one step, so Bullet
    // wakes the bodies it moves against.
    WakeTouching(*c.object_);
    if (!c.body_ && c.object_->getActivationState() == ISLAND_SLEEPING) {
        c.object_->forceActivationState(ACTIVE_TAG);
        impl_->moved.push_back(&c);
    }
    // An awake object's box is refreshed by Bullet before the step (and by
    // Raycast) anyway; only one that stays asleep needs it now.
    if (!c.object_->isActive()) impl_->world.updateSingleAabb(c.object_.get());
}

void PhysicsWorld::PutMovedToSleep() {
    for (Collider* c : impl_->moved) c->object_->forceActivationState(ISLAND_SLEEPING);
    impl_->moved.clear();
}

void PhysicsWorld::Prepare() {
    for (std::size_t i = 0; i < impl_->bodies.size(); ++i)  // Drop keeps the list as it is
        if (Rigidbody* rb = impl_->bodies[i]; rb->inWorld_ && rb->Object().IsDestroyed()) Drop(*rb);

    std::vector<Collider*> pending = std::move(impl_->pending);
    impl_->pending.clear();
    for (Collider* c : pending) {
        c->pending_ = false;
        if (!c->dropped_) Place(*c);
    }

    glm::vec3 gravity = Gravity();
    for (Rigidbody* rb : impl_->bodies) {
        if (!rb->inWorld_) continue;
        rb->ApplySettings(gravity);
        rb->PlaceAtTransform(false);
    }
    for (Collider* c : impl_->colliders) {
        if (c->placement_ == Collider::Placement::None) continue;
        if (c->Object().IsDestroyed())
            Drop(*c);
        else if (c->placement_ == Collider::Placement::Own)
            SyncOwn(*c);
    }
    for (Rigidbody* rb : impl_->bodies) {
        if (!rb->inWorld_) continue;
        for (Collider* c : rb->solids_)
            if (c->stamp_.Update(c->Object()) == ChainChange::Reparented && CarrierOf(*c) != rb) MarkPending(*c);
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
            SweepThroughTriggers(impl_->world, *rb.body_, *rb.solids_[0], starts[i], end, rb.innerRadius_, swept);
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
            CallHandler(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(*other); });
        } else {
            Contact contact = e.contact;
            CallHandler(*b, "OnContactBegin", [&] { b->OnContactBegin(contact); });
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
