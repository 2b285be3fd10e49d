#pragma once
// Placement of a scene object: local position, rotation and scale relative to
// its parent, with world getters and setters. World values are cached: a
// change marks the transform and everything below it stale, and the next
// world read works them out again from the parent's (cached) ones.
//
// Euler angles (x, y, z) are in degrees and mean: rotate z about the Z axis,
// then x about the X axis, then y about the Y axis (world axes), i.e.
// q = Ry * Rx * Rz. Piece meshes are modelled so that Euler (90, 0, 30*k)
// lays them flat as sector k of a ring.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kel {

class SceneObject;

glm::quat QuatFromEuler(glm::vec3 degrees);
glm::vec3 EulerFromQuat(glm::quat q);  // each angle in [0, 360)

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return *owner_; }
    Transform* Parent() const;

    // Local placement, relative to the parent (or the world for a root).
    glm::vec3 LocalPosition() const { return localPosition_; }
    glm::quat LocalRotation() const { return localRotation_; }
    glm::vec3 LocalScale() const { return localScale_; }
    glm::vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalPosition(glm::vec3 p) { localPosition_ = p; Touch(); }
    void SetLocalRotation(glm::quat q) { localRotation_ = glm::normalize(q); Touch(); }
    void SetLocalScale(glm::vec3 s) { localScale_ = s; Touch(); }
    void SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    // World placement.
    glm::mat4 LocalToWorld() const {
        Refresh();
        return worldMatrix_;
    }
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    glm::vec3 Position() const {
        Refresh();
        return worldPosition_;
    }
    glm::quat Rotation() const {
        Refresh();
        return worldRotation_;
    }
    glm::vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    glm::vec3 LossyScale() const {
        Refresh();
        return worldScale_;
    }
    void SetPosition(glm::vec3 world);
    void SetRotation(glm::quat world);
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

    // Turns by `degrees` about the world `axis` through the world `point`.
    void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);

    glm::vec3 TransformPoint(glm::vec3 local) const { return glm::vec3(LocalToWorld() * glm::vec4(local, 1)); }
    glm::vec3 InverseTransformPoint(glm::vec3 world) const { return glm::vec3(WorldToLocal() * glm::vec4(world, 1)); }

    // Raised on every change of this transform; systems compare it to skip work.
    std::uint32_t Version() const { return version_; }
    // Raised whenever the world placement may have changed: a change of this
    // transform, of an ancestor's, or of the line of parents.
    std::uint32_t WorldVersion() const {
        Refresh();
        return worldVersion_;
    }

    // The object moved under another parent (SceneObject calls this).
    void ParentChanged() { MarkStale(); }

private:
    void Touch();          // a change of this transform
    void MarkStale();     // this one and everything below
    // Works the cached world values out, if stale: asked on every world read,
    // and most reads find them fresh.
    void Refresh() const {
        if (stale_) RefreshStale();
    }
    void RefreshStale() const;

    SceneObject* owner_;
    glm::vec3 localPosition_{0, 0, 0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1, 1, 1};
    std::uint32_t version_ = 0;
    std::uint32_t worldVersion_ = 0;
    // World values, right while !stale_. A fresh transform's parent is stale
    // only if it is stale too, so a stale one's subtree is stale as well.
    mutable bool stale_ = true;
    mutable glm::mat4 worldMatrix_{1};
    mutable glm::vec3 worldPosition_{0, 0, 0};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::vec3 worldScale_{1, 1, 1};
};

}  // namespace kel
