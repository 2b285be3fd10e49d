/*
 * Turns Bullet's contact manifolds into the list of collider pairs that began touching in this
 * step. Advance takes the deepest point of each manifold, resolves it to two colliders, adds the
 * swept pairs, keeps one entry per pair and reports those absent from previous_, which it then
 * replaces. previous_ has to stay sorted by key, because both Advance and WereTouching search it
 * by halves. Calling Advance twice in a step would leave the second call with nothing new to
 * report.
 */
#include "engine/physics/internal/ContactPairs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <limits>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ColliderLookup.h"

namespace kel::physics_internal {
namespace {

// The deepest point of a manifold within reach, or nullptr.
const btManifoldPoint* DeepestPoint(const btPersistentManifold& m, float touchDistance) {
    const btManifoldPoint* best = nullptr;
    for (int i = 0; i < m.getNumContacts(); ++i) {
        const btManifoldPoint& p = m.getContactPoint(i);
        // Penetration is negative, so -0.02 is deeper than 0.005; on a tie the earlier point
        // stays.
        if (p.getDistance() <= touchDistance && (!best || p.getDistance() < best->getDistance())) best = &p;
    }
    return best;
}

// The collider a manifold point names on one side. Bullet names no part of a
// compound in a predictive contact (a fast body about to meet it), whose
// point is the body's centre at the impact; read as the first part, that
// named a piece across the ring. The part nearest the point is the one met.
Collider* ColliderAt(const btCollisionObject* object, int childIndex, const btVector3& point) {
    const btCollisionShape* shape = object ? object->getCollisionShape() : nullptr;
    if (!shape || !shape->isCompound()) return ColliderOf(object, childIndex);
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex >= 0 && childIndex < compound->getNumChildShapes()) return ColliderOf(object, childIndex);
    // Stays -1 if no part is convex; ColliderOf then falls back to the first part, or to null for
    // an empty compound.
    int nearest = -1;
    btScalar nearestDistance = std::numeric_limits<btScalar>::infinity();
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const btCollisionShape* part = compound->getChildShape(i);
        if (!part->isConvex()) continue;
        btGjkEpaSolver2::sResults result;
        // The part is placed in world space, as the point is. With radius 0 the distance is
        // negative inside a part, so a part holding the point beats one merely near it.
        btScalar distance = btGjkEpaSolver2::SignedDistance(point, 0, static_cast<const btConvexShape*>(part),
                                                            object->getWorldTransform() * compound->getChildTransform(i),
                                                            result);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = i;
        }
    }
    return ColliderOf(object, nearest);
}

}  // namespace

// The smaller address goes first, so (a, b) and (b, a) give the same key.
ContactPairs::Key ContactPairs::KeyOf(const Collider* a, const Collider* b) {
    auto ia = reinterpret_cast<std::uintptr_t>(a), ib = reinterpret_cast<std::uintptr_t>(b);
    return ia < ib ? Key{ia, ib} : Key{ib, ia};
}

// pair and distance are written only when the result is true.
bool ContactPairs::Touching(const btPersistentManifold& m, float touchDistance, TouchingPair& pair, float& distance) {
    const btManifoldPoint* p = DeepestPoint(m, touchDistance);
    if (!p) return false;
    if (getenv("TRACE")) {
        bool c0 = m.getBody0()->getCollisionShape()->isCompound(), c1 = m.getBody1()->getCollisionShape()->isCompound();
        if ((c0 && p->m_index0 < 0) || (c1 && p->m_index1 < 0)) fprintf(stderr, "unnamed part %d %d life=%d dist=%.3f\n", p->m_index0, p->m_index1, p->getLifeTime(), p->getDistance());
    }
    Collider* a = ColliderAt(m.getBody0(), p->m_index0, p->getPositionWorldOnA());
    Collider* b = ColliderAt(m.getBody1(), p->m_index1, p->getPositionWorldOnB());
    if (!a || !b || a == b) return false;
    pair = {a, b, ToGlm(p->getPositionWorldOnA()), ToGlm(p->getPositionWorldOnB()), ToGlm(p->m_normalWorldOnB)};
    distance = p->getDistance();
    return true;
}

bool ContactPairs::ShowsTouching(const btPersistentManifold& manifold, float touchDistance, const Collider* a,
                                 const Collider* b) {
    TouchingPair pair;
    float distance;
    return Touching(manifold, touchDistance, pair, distance) && KeyOf(pair.a, pair.b) == KeyOf(a, b);
}

bool ContactPairs::WereTouching(const Collider* a, const Collider* b) const {
    return std::binary_search(previous_.begin(), previous_.end(), KeyOf(a, b));
}

const std::vector<TouchingPair>& ContactPairs::Advance(btDispatcher& dispatcher, float touchDistance,
                                                       const std::vector<TouchingPair>& swept) {
    found_.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        TouchingPair pair;
        float distance;
        if (Touching(*dispatcher.getManifoldByIndexInternal(i), touchDistance, pair, distance))
            found_.push_back({KeyOf(pair.a, pair.b), pair, distance, found_.size()});
    }
    // Swept pairs carry no depth and enter at 0: a manifold of the same pair at -0.01 wins over
    // one, while a manifold at 0.005 loses to it.
    for (const TouchingPair& pair : swept) found_.push_back({KeyOf(pair.a, pair.b), pair, 0.0f, found_.size()});

    // One entry per pair (a pair can own several manifolds): the deepest.
    std::sort(found_.begin(), found_.end(), [](const Found& x, const Found& y) {
        // Within a key the smallest distance comes first, and unique keeps the first: of 0.004 and
        // -0.01, -0.01 stays.
        return x.key != y.key ? x.key < y.key : x.distance < y.distance;
    });
    found_.erase(std::unique(found_.begin(), found_.end(), [](const Found& x, const Found& y) { return x.key == y.key; }),
                 found_.end());

    std::vector<Found>& fresh = fresh_;
    fresh.clear();
    for (const Found& f : found_)
        if (!std::binary_search(previous_.begin(), previous_.end(), f.key)) fresh.push_back(f);
    // Key order follows memory addresses; sorting by the position each entry had in found_
    // restores the order of discovery.
    std::sort(fresh.begin(), fresh.end(), [](const Found& x, const Found& y) { return x.order < y.order; });

    // Replaced only after the search above is done, and replaced whole, so a pair missing for one
    // step counts as new when it returns.
    previous_.clear();
    for (const Found& f : found_) previous_.push_back(f.key);  // already sorted by key

    out_.clear();
    for (const Found& f : fresh) out_.push_back(f.pair);
    // The caller gets a reference to out_, whose contents the next call overwrites.
    return out_;
}

// A later collider may be created at the same address, and a stale key would hide its first touch.
// Erasing keeps the remaining keys in order for the binary searches.
void ContactPairs::Forget(const Collider* c) {
    auto id = reinterpret_cast<std::uintptr_t>(c);
    std::erase_if(previous_, [id](const Key& k) { return k.first == id || k.second == id; });
}

}  // namespace kel::physics_internal
