/*
 * Shake wakes the object and sets reach and time; LateUpdate then offsets the camera at random
 * around a remembered centre, the reach shrinking linearly, until it restores the centre and
 * sleeps.
 */
#include "content/effects/CameraShake.h"

#include <algorithm>

#include "content/effects/FeelSwitches.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace content {

CameraShake* CameraShake::Instance = nullptr;

void CameraShake::OnCreate() {
    Instance = this;
    Object().SetActive(false);
}

void CameraShake::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CameraShake::Shake(float amount, float seconds) {
    if (!camera || !Feel().shake) return;
    Object().SetActive(true);
    // Mid-shake the camera stands off centre, so its position is taken only from rest.
    if (left_ <= 0) centre_ = placed_ = camera->Position();
    // The running shake counts at its remaining reach: 0.4 with half its time left is 0.2, so a
    // new 0.1 doesn't weaken it.
    amount_ = std::max(amount_ * left_ / std::max(seconds_, 1e-3f), amount);
    seconds_ = left_ = seconds;
}

void CameraShake::LateUpdate() {
    if (left_ <= 0 || !camera) return;
    kel::Transform& t = *camera;
    if (t.Position() != placed_) centre_ = t.Position();  // moved by the follow this frame
    left_ -= kel::Time::UnscaledDeltaTime();
    if (left_ <= 0) {
        t.SetPosition(centre_);
        Object().SetActive(false);
        return;
    }
    std::uniform_real_distribution<float> unit(-1, 1);
    float reach = amount_ * left_ / seconds_;
    placed_ = centre_ + glm::vec3(unit(random_), unit(random_), 0) * reach;
    t.SetPosition(placed_);
}

}  // namespace content
