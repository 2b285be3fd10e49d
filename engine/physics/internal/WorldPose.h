#pragma once
// An object's world placement in one walk up its parents, without building
// matrices: the world point of a local point, the world rotation and the
// lossy scale (the same values Transform's getters give).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"

namespace kel::physics_internal {

struct WorldPose {
    glm::vec3 point;  // where the local point lies in the world
    glm::quat rotation;
    glm::vec3 scale;
};

inline WorldPose PoseOf(const SceneObject& object, glm::vec3 localPoint) {
    WorldPose pose{localPoint, glm::quat(1, 0, 0, 0), glm::vec3(1)};
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        const Transform& t = o->transform;
        pose.point = t.LocalPosition() + t.LocalRotation() * (t.LocalScale() * pose.point);
        pose.rotation = t.LocalRotation() * pose.rotation;
        pose.scale = t.LocalScale() * pose.scale;
    }
    return pose;
}

}  // namespace kel::physics_internal
