#pragma once
// A short shake of the camera (a smash, a death), on unscaled time so it
// runs while the game is paused. It shakes around wherever the camera is put
// meanwhile: a position someone else sets between two frames becomes the new
// centre. Its own object sleeps (inactive) between shakes.
#include <random>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace content {

class CameraShake final : public kel::Behaviour {
public:
    static CameraShake* Instance;
    kel::Transform* camera = nullptr;

    // Shakes by up to `amount` world units, dying away over `seconds`.
    void Shake(float amount, float seconds);
    bool Shaking() const { return left_ > 0; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void LateUpdate() override;

    glm::vec3 centre_{0}, placed_{0};
    float amount_ = 0, seconds_ = 0, left_ = 0;
    std::minstd_rand random_{17};  // its own: the game's draws stay as they are
};

}  // namespace content
