#pragma once
// Physics entry points for game code: the current engine's world and rays.
#include <limits>
#include <optional>

#include <glm/glm.hpp>

#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"

namespace kel::Physics {

// The current engine's world, made and added to the engine on first use.
PhysicsWorld& World();

// First collider hit by the ray from origin along direction (need not be
// unit), within maxDistance; triggers are skipped unless hitTriggers.
std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                  float maxDistance = std::numeric_limits<float>::infinity(),
                                  bool hitTriggers = false);

}  // namespace kel::Physics
