#pragma once
// An object's world placement: the world point of a local point, the world
// rotation and the lossy scale, from the transform's cached world values.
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
    const Transform& t = object.transform;
    glm::vec3 point = localPoint == glm::vec3(0) ? t.Position() : t.TransformPoint(localPoint);
    return {point, t.Rotation(), t.LossyScale()};
}

struct FramePose {
    glm::vec3 point;
    glm::quat rotation;
};

// Where `object`'s local point lies in `frame`'s space (world units, no scale):
// a collider's part within the body or static body carrying it.
inline FramePose PoseIn(const SceneObject& frame, const SceneObject& object, glm::vec3 localPoint) {
    WorldPose f = PoseOf(frame, glm::vec3(0)), o = PoseOf(object, localPoint);
    glm::quat toFrame = glm::inverse(f.rotation);
    return {toFrame * (o.point - f.point), toFrame * o.rotation};
}

}  // namespace kel::physics_internal
