#include "engine/physics/internal/TriggerSweep.h"

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ColliderLookup.h"

namespace kel::physics_internal {
namespace {

// Every trigger along the way, not only the nearest.
struct AllTriggers final : btCollisionWorld::ConvexResultCallback {
    explicit AllTriggers(const btCollisionObject& body) : self(&body) {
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
        hits.push_back({r.m_hitCollisionObject, r.m_hitPointLocal, r.m_hitNormalLocal});  // world values here
        return m_closestHitFraction;  // unchanged: keep collecting
    }

    struct Hit {
        const btCollisionObject* object;
        btVector3 point, normal;
    };
    const btCollisionObject* self;
    std::vector<Hit> hits;
};

}  // namespace

std::vector<TouchingPair> SweepThroughTriggers(const btCollisionWorld& world, const btCollisionObject& body,
                                               Collider& bodyCollider, const btVector3& from, const btVector3& to,
                                               float radius) {
    btSphereShape sphere(radius);
    AllTriggers result(body);
    btQuaternion rotation = body.getWorldTransform().getRotation();
    world.convexSweepTest(&sphere, btTransform(rotation, from), btTransform(rotation, to), result);
    std::vector<TouchingPair> pairs;
    for (const auto& hit : result.hits)
        if (Collider* trigger = ColliderOf(hit.object, -1))
            pairs.push_back({&bodyCollider, trigger, ToGlm(hit.point), ToGlm(hit.point), ToGlm(hit.normal)});
    return pairs;
}

}  // namespace kel::physics_internal
