#pragma once
// How the ball's model bounces: at the contact it stays planted and squashes
// from its bottom for about three frames while its body has already been
// thrown, then catches up with the body stretched tall and rounds out on the
// way up. The body's flight is the rules' own (thrown at once, at the
// contact); only the model, under the ball's "model" object, moves.
#include "engine/render/Animator.h"

namespace content {

struct BounceShape {
    float squashSeconds = 0.05f;  // planted and flattening: three frames
    float catchSeconds = 0.07f;   // back to the body, stretched
    float totalSeconds = 0.3f;
    float squash = 0.3f;   // the most the height gives
    float stretch = 0.16f;  // the most it grows on the way up
};

// For a ball of `radius` thrown up at `throwSpeed` under `gravity`.
kel::AnimatorClip BounceSquashClip(float radius, float throwSpeed, float gravity, BounceShape shape = {});

}  // namespace content
