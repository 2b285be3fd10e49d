#pragma once
// What a behaviour learns about a physics contact or a ray hit.
#include <glm/glm.hpp>

namespace kel {

class SceneObject;
class Collider;

// Passed to Behaviour::OnContactBegin when two solid colliders start touching.
struct Contact {
    SceneObject* other = nullptr;        // the object of the other collider
    Collider* otherCollider = nullptr;
    glm::vec3 point{0};                  // world point on the other collider's surface
    glm::vec3 normal{0, 1, 0};           // unit, from the other collider toward this one
};

// The first collider a ray meets (Physics::Raycast).
struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;  // the collider's object
    glm::vec3 point{0};
    glm::vec3 normal{0, 1, 0};      // surface normal at the hit, facing the ray
    float distance = 0;             // from the ray's origin
};

}  // namespace kel
