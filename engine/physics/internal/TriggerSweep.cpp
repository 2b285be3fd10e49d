#include "engine/physics/internal/TriggerSweep.h"

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ColliderLookup.h"

namespace kel::physics_internal {
namespace {

// Every trigger along the way, not only the nearest.
struct AllTriggers final : btCollisionWorld::ConvexResultCallback {
    AllTriggers(const btCollisionObject& body, Collider& bodyCollider, std::vector<TouchingPair>& out)
        : self(&body), selfCollider(&bodyCollider), pairs(&out) {
        m_collisionFilterGroup = body.getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = body.getBroadphaseHandle()->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != self && !other->hasContactResponse() && self->checkCollideWith(other) &&
               other->checkCollideWith(self);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        if (Collider* trigger = ColliderOf(r.m_hitCollisionObject, -1)) {
            glm::vec3 point = ToGlm(r.m_hitPointLocal);  // world values here
            pairs->push_back({selfCollider, trigger, point, point, ToGlm(r.m_hitNormalLocal)});
        }
        return m_closestHitFraction;  // unchanged: keep collecting
    }

    const btCollisionObject* self;
    Collider* selfCollider;
    std::vector<TouchingPair>* pairs;
};

}  // namespace

void SweepThroughTriggers(const btCollisionWorld& world, const btCollisionObject& body, Collider& bodyCollider,
                          const btVector3& from, const btVector3& to, float radius, std::vector<TouchingPair>& out) {
    btSphereShape sphere(radius);
    AllTriggers result(body, bodyCollider, out);
    btQuaternion rotation = body.getWorldTransform().getRotation();
    world.convexSweepTest(&sphere, btTransform(rotation, from), btTransform(rotation, to), result);
}

}  // namespace kel::physics_internal
