#pragma once
// Triggers are tested at each placement, so a fast body could step over a
// thin one. This sweeps such a body's path through the triggers it crossed.
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/internal/ContactPairs.h"

namespace kel::physics_internal {

// Adds to `out` the triggers a sphere of `radius` meets moving from `from`
// to `to` with `body`, each as a pair (body's collider, trigger). Call it
// right after the step that moved the body: the broadphase box Bullet gave
// the body then spans the step's start and its predicted end, so when the
// path lies inside it only the body's broadphase pairs can be crossed, and
// the triggers nowhere near cost nothing. A path that leaves the box (the
// body was turned back or pushed aside) is swept through the whole world.
// A trigger that touched the body after the last step and touches it in this
// step's manifolds is not swept: the pair touches on either way, with no event.
void SweepThroughTriggers(btCollisionWorld& world, const btCollisionObject& body, Collider& bodyCollider,
                          const btVector3& from, const btVector3& to, float radius, const ContactPairs& touching,
                          float touchDistance, std::vector<TouchingPair>& out);

}  // namespace kel::physics_internal
