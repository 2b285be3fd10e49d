#include "content/effects/BounceSquash.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Transform.h"

namespace content {

kel::AnimatorClip BounceSquashClip(float radius, float throwSpeed, float gravity, BounceShape shape) {
    kel::AnimatorClip clip;
    clip.duration = shape.totalSeconds;
    clip.apply = [=](kel::Transform& t, float u) {
        const float time = u * shape.totalSeconds;
        // How far the body has risen since the throw: the model is held back by it.
        auto risen = [&](float s) { return throwSpeed * s - 0.5f * gravity * s * s; };
        float height = 1, hold = 0;
        if (time < shape.squashSeconds) {
            float p = time / shape.squashSeconds;
            height = 1 - shape.squash * std::sin(glm::pi<float>() * std::sqrt(p));
            hold = risen(time);
        } else {
            float q = std::min(1.0f, (time - shape.squashSeconds) / shape.catchSeconds);
            hold = risen(shape.squashSeconds) * (1 - q) * (1 - q);  // eased out to the body
            float rest = (time - shape.squashSeconds) / (shape.totalSeconds - shape.squashSeconds);
            height = 1 + shape.stretch * std::sin(glm::pi<float>() * rest) * (1 - rest);
        }
        const float width = 1 / std::sqrt(height);
        t.SetLocalScale({width, height, width});
        // Scaled about the ball's middle, so lowered to keep its bottom where it was.
        t.SetLocalPosition({0, -radius * (1 - height) - hold, 0});
    };
    return clip;
}

}  // namespace content
