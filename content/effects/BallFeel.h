#pragma once
// How the ball looks beyond its model: a pulsing fiery glow while a smash is
// armed (three rings or more passed in this fall, until it lands), an orange
// halo round a white-hot one that read on light and dark colour sets alike,
// growing with every ring more, and a trail of sparks left behind the fall,
// thicker with every ring;
// and a soft shadow on the piece of the ring below it. Both sit on the ball's
// scene object; the shadow is drawn where the ring below has a piece.
#include <array>
#include <memory>
#include <random>

#include <glm/glm.hpp>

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
    static constexpr int kSparks = 10;
    static constexpr float kSparkSeconds = 0.3f;
    // Small hot discs, not children of the ball: they stay where they were
    // struck, so the fall leaves them behind.
    std::array<kel::SpriteRenderer*, kSparks> sparks{};

    bool Armed() const { return armed_; }
    int SparksShown() const;
    // The glow's size over its pulse: 1 at the third ring, more with each one after.
    static float Heat(int ringsPassed);

private:
    void LateUpdate() override;
    void Strike(glm::vec3 at);
    void MoveSparks(float dt);

    bool armed_ = false;
    float pulse_ = 0, due_ = 0;
    std::array<glm::vec3, kSparks> sparkVelocity_{};
    std::array<float, kSparks> sparkAge_{};
    int nextSpark_ = 0;
    std::minstd_rand random_{53};  // its own: the game's draws stay as they are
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

// Adds both, and the stretch of a fast fall (FallStretch), to the ball's object.
void AddBallFeel(TBall& ball);

}  // namespace content
