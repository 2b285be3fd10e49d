/*
 * Builds the view and projection matrices of a camera and orders the enabled cameras by depth.
 * Main relies on that order to settle which camera wins.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"

namespace kel {

// A point 5 units ahead of the camera has z = 5 after the inverse and -5 after the mirroring.
glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    glm::mat4 world = glm::translate(glm::mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    // Our cameras look along +Z; GL's view space looks along -Z.
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Written as a negation so that NaN, as well as zero and negative values, falls back to a
    // square view.
    if (!(aspect > 0)) aspect = 1;
    if (orthographic) {
        // Size 5 with aspect 2 shows 20 by 10 world units.
        float h = orthographicSize, w = orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

std::vector<Camera*> Camera::AllByDepth() {
    std::vector<Camera*> cams;
    AllByDepth(cams);
    return cams;
}

void Camera::AllByDepth(std::vector<Camera*>& cams) {
    const std::vector<Camera*>& enabled = EnabledComponents<Camera>();
    cams.assign(enabled.begin(), enabled.end());
    // A few cameras: an insertion sort is stable and needs no buffer.
    for (std::size_t i = 1; i < cams.size(); ++i)
        for (std::size_t j = i; j > 0 && cams[j]->depth < cams[j - 1]->depth; --j) std::swap(cams[j], cams[j - 1]);
}

Camera* Camera::Main() {
    auto cams = AllByDepth();
    // The list is sorted, so the first tagged camera is the one with the lowest depth.
    auto tagged = std::find_if(cams.begin(), cams.end(), [](Camera* c) { return c->Object().tag == "MainCamera"; });
    if (tagged != cams.end()) return *tagged;
    return cams.empty() ? nullptr : cams.front();
}

}  // namespace kel
