#pragma once
// UiModelAnchor: keeps a 3D model holder over a UI rect. Meshes are drawn by
// cameras in world space while UI rects live in screen pixels, so every
// frame (after the per-frame steps, from the last layout) this puts its
// object in front of `camera` where the parent's rect shows on screen, sized
// so a model of `modelSpan` units spans `share` of the rect's height, and
// sways it gently about its up axis on unscaled time (the shop may be open
// while the game is paused).
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace kel {
class Camera;
}

namespace content {

class UiModelAnchor final : public kel::Behaviour {
public:
    kel::Camera* camera = nullptr;     // orthographic
    glm::vec2 centre{0.5f, 0.5f};      // in the parent's rect, (0, 0) = top-left
    float share = 0.6f;
    float modelSpan = 0.6f;            // model units across a plain model
    float depth = 10;                  // world units in front of the camera
    float swayDegrees = 30;

private:
    void LateUpdate() override;

    float clock_ = 0;
};

}  // namespace content
