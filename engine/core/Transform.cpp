#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace kel {
namespace {

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

}  // namespace

glm::quat QuatFromEuler(glm::vec3 deg) {
    glm::vec3 r = glm::radians(deg);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(glm::quat q) {
    // R = Ry * Rx * Rz, so R[1][2] = -sin x, R[0][2] = sin y cos x, R[2][2] = cos y cos x,
    // R[1][0] = cos x sin z, R[1][1] = cos x cos z (row, column). glm is m[column][row].
    // Worked in double and with x from atan2, so a pitch a hair short of straight
    // up or down still keeps its own y and z instead of folding z into y.
    glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q)));
    double sx = -m[2][1];
    double cx = std::hypot(m[0][1], m[1][1]);
    double x, y, z;
    if (cx > 1e-9) {
        x = std::atan2(sx, cx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: fold z into y
        x = sx > 0 ? glm::half_pi<double>() : -glm::half_pi<double>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(static_cast<float>(glm::degrees(x))), Wrap360(static_cast<float>(glm::degrees(y))),
            Wrap360(static_cast<float>(glm::degrees(z)))};
}

Transform* Transform::Parent() const {
    SceneObject* p = owner_->Parent();
    return p ? &p->transform : nullptr;
}

void Transform::Touch() {
    ++version_;
    MarkStale();
    owner_->ChangedBelow();
}

void Transform::MarkStale() {
    if (stale_) return;  // so is everything below
    stale_ = true;
    ++worldVersion_;
    for (auto& child : owner_->Children()) child->transform.MarkStale();
}

// The same arithmetic as composing the parent's world values each time.
void Transform::RefreshStale() const {
    // translate * rotate * scale, written out: the rotation's columns scaled,
    // the position as the last column (the same values, without two full
    // matrix products).
    glm::mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = glm::vec4(localPosition_, 1);
    if (Transform* parent = Parent()) {
        parent->Refresh();
        worldMatrix_ = parent->worldMatrix_ * local;
        worldPosition_ = glm::vec3(worldMatrix_[3]);  // the parent's matrix applied to the local position
        worldRotation_ = parent->worldRotation_ * localRotation_;
        worldScale_ = parent->worldScale_ * localScale_;
    } else {
        worldMatrix_ = local;
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    stale_ = false;
}

void Transform::SetPosition(glm::vec3 world) {
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(glm::quat world) {
    Transform* parent = Parent();
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * world : world);
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    // No turn (a paused swing) leaves the placement exactly as it is: the round
    // trip through world space would otherwise move it by rounding every frame.
    if (degrees == 0) return;
    glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    glm::vec3 pos = Position();
    // Turning about a line through its own position (a ring on the tower's
    // axis) leaves it where it is: no round trip through the parent's inverse.
    if (pos != point) SetPosition(point + turn * (pos - point));
    SetRotation(turn * Rotation());
}

}  // namespace kel
