#pragma once
// How the ball looks beyond its model: a pulsing fiery glow while a smash is
// armed (three rings or more passed in this fall, until it lands),
// and a soft shadow on the piece of the ring below it. Both sit on the ball's
// scene object; the shadow is drawn where the ring below has a piece.
#include <memory>

#include "engine/core/Behaviour.h"

namespace kel {
class SceneObject;
class SpriteRenderer;
}  // namespace kel
class TBall;

namespace content {

class ArmedBall final : public kel::Behaviour {
public:
    TBall* ball = nullptr;
    kel::SceneObject* glow = nullptr;  // shown while armed

    bool Armed() const { return armed_; }

private:
    void LateUpdate() override;
    bool armed_ = false;
    float pulse_ = 0;
};

class BlobShadow final : public kel::Behaviour {
public:
    TBall* ball = nullptr;
    kel::SpriteRenderer* shadow = nullptr;  // a soft dark disc, not a child of the ball

    // Whether a piece lies under the ball, and the height of its top. The
    // shadow shows there while the ball is near enough.
    bool OnSurface() const { return onSurface_; }
    float Surface() const { return surface_; }

private:
    void LateUpdate() override;
    bool onSurface_ = false;
    float surface_ = 0;
};

// Adds both to the ball's object.
void AddBallFeel(TBall& ball);

}  // namespace content
