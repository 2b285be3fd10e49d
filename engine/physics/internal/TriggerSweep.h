#pragma once
// Triggers are tested at each placement, so a fast body could step over a
// thin one. This sweeps such a body's path through the triggers it crossed.
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/internal/ContactPairs.h"

namespace kel::physics_internal {

// Adds to `out` the triggers a sphere of `radius` meets moving from `from`
// to `to` with `body`, each as a pair (body's collider, trigger).
void SweepThroughTriggers(const btCollisionWorld& world, const btCollisionObject& body, Collider& bodyCollider,
                          const btVector3& from, const btVector3& to, float radius, std::vector<TouchingPair>& out);

}  // namespace kel::physics_internal
