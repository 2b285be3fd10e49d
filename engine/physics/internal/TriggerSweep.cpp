/*
 * Casts a sphere along the path a body took and appends a pair for each trigger it meets.
 * SweepThroughTriggers first boxes the path: if the body's broadphase box holds it, only the
 * body's overlapping pairs are tried one by one, otherwise the whole world is cast against.
 * AllTriggers filters and collects hits on both routes. The body must be in the world, since its
 * broadphase handle supplies the filters and the box.
 */
#include "engine/physics/internal/TriggerSweep.h"

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ColliderLookup.h"

namespace kel::physics_internal {
namespace {

// Every trigger along the way, not only the nearest.
struct AllTriggers final : btCollisionWorld::ConvexResultCallback {
    AllTriggers(const btCollisionObject& body, Collider& bodyCollider, std::vector<TouchingPair>& out)
        : self(&body), selfCollider(&bodyCollider), pairs(&out) {
        // Copies the body's own filters, so the sweep meets only what the body itself could be
        // paired with.
        m_collisionFilterGroup = body.getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = body.getBroadphaseHandle()->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Objects without contact response are the triggers; solids are left out here. The ignore
        // lists of both sides are asked, and the body is excluded because the sphere starts inside
        // it.
        return other != self && !other->hasContactResponse() && self->checkCollideWith(other) &&
               other->checkCollideWith(self);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        if (Collider* trigger = ColliderOf(r.m_hitCollisionObject, -1)) {
            glm::vec3 point = ToGlm(r.m_hitPointLocal);  // world values here
            pairs->push_back({selfCollider, trigger, point, point, ToGlm(r.m_hitNormalLocal)});
        }
        // The fraction stays at its initial 1, so a hit at 0.3 does not hide another trigger at
        // 0.7.
        return m_closestHitFraction;  // unchanged: keep collecting
    }

    const btCollisionObject* self;
    Collider* selfCollider;
    std::vector<TouchingPair>* pairs;
};

// Boxes that share only a face count as overlapping.
bool Overlap(const btVector3& loA, const btVector3& hiA, const btVector3& loB, const btVector3& hiB) {
    return loA.x() <= hiB.x() && loB.x() <= hiA.x() && loA.y() <= hiB.y() && loB.y() <= hiA.y() &&
           loA.z() <= hiB.z() && loB.z() <= hiA.z();
}

bool Holds(const btVector3& lo, const btVector3& hi, const btVector3& innerLo, const btVector3& innerHi) {
    return lo.x() <= innerLo.x() && lo.y() <= innerLo.y() && lo.z() <= innerLo.z() && innerHi.x() <= hi.x() &&
           innerHi.y() <= hi.y() && innerHi.z() <= hi.z();
}

// The pair touched after the last step and its manifolds show it touching now.
bool TouchesOn(const btBroadphasePair& pair, const Collider& bodyCollider, const btCollisionObject& other,
               const ContactPairs& touching, float touchDistance) {
    const Collider* trigger = ColliderOf(&other, -1);
    // Without an algorithm the pair has no manifolds to read, so the trigger is left to the sweep.
    // The same goes for one not touching after the last step, whose entry is still to be reported.
    if (!trigger || !pair.m_algorithm || !touching.WereTouching(&bodyCollider, trigger)) return false;
    static btManifoldArray manifolds;  // kept for its capacity (clear() would free it)
    // getAllContactManifolds appends, so the last call's entries must go first. The array is
    // shared by all calls, which therefore must not run at the same time.
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i)
        if (ContactPairs::ShowsTouching(*manifolds[i], touchDistance, &bodyCollider, trigger)) return true;
    return false;
}

}  // namespace

void SweepThroughTriggers(btCollisionWorld& world, const btCollisionObject& body, Collider& bodyCollider,
                          const btVector3& from, const btVector3& to, float radius, const ContactPairs& touching,
                          float touchDistance, std::vector<TouchingPair>& out) {
    btSphereShape sphere(radius);
    AllTriggers result(body, bodyCollider, out);
    // One rotation serves both ends, since turning a sphere does not change what it meets.
    btQuaternion rotation = body.getWorldTransform().getRotation();
    btTransform start(rotation, from), end(rotation, to);

    const btBroadphaseProxy* own = body.getBroadphaseHandle();
    // A little past the sphere, as a cast reports a touch within its tolerance.
    btScalar margin = radius + btScalar(0.01);
    // A radius of 0.2 moving from x = 0 to x = 1 gives a box from -0.21 to 1.21 in x. Taking the
    // minimum and maximum of both ends first makes this hold for motion in either direction.
    btVector3 reach(margin, margin, margin);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    lo -= reach;
    hi += reach;
    // Outside the body's box, the pair list may lack triggers on the path, so the world's own
    // broadphase finds them.
    if (!Holds(own->m_aabbMin, own->m_aabbMax, lo, hi)) {
        world.convexSweepTest(&sphere, start, end, result);
        return;
    }
    btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        // The body can be either side of a pair; a pair without it gives null and is skipped
        // before anything reads it.
        btBroadphaseProxy* other = pairs[i].m_pProxy0 == own   ? pairs[i].m_pProxy1
                                   : pairs[i].m_pProxy1 == own ? pairs[i].m_pProxy0
                                                               : nullptr;
        // objectQuerySingle does not apply the callback's filter, so needsCollision is asked here;
        // convexSweepTest asks it by itself. The box test comes first, being cheaper than the
        // narrow cast.
        if (!other || !Overlap(lo, hi, other->m_aabbMin, other->m_aabbMax) || !result.needsCollision(other)) continue;
        auto* object = static_cast<btCollisionObject*>(other->m_clientObject);
        if (TouchesOn(pairs[i], bodyCollider, *object, touching, touchDistance)) continue;
        btCollisionWorld::objectQuerySingle(&sphere, start, end, object, object->getCollisionShape(),
                                            object->getWorldTransform(), result, 0);
    }
}

}  // namespace kel::physics_internal
