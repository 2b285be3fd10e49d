/*
 * Finds the running engine's physics world, adding one on first use, and passes ray casts to it;
 * with no current engine both calls throw std::logic_error.
 */
#include "engine/physics/Physics.h"

#include <stdexcept>

namespace kel::Physics {

PhysicsWorld& World() {
    Engine* engine = Engine::Current();
    if (!engine) throw std::logic_error("Physics::World needs a running engine");
    if (auto* world = engine->GetSystem<PhysicsWorld>()) return *world;
    return *engine->AddSystem(std::make_unique<PhysicsWorld>());
}

std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, bool hitTriggers) {
    return World().Raycast(origin, direction, maxDistance, hitTriggers);
}

}  // namespace kel::Physics
