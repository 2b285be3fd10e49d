#pragma once
// The ball's model stretches along its flight when it moves fast: taller and
// narrower (its volume kept) the faster it falls, from a gentle drop to a
// plunge through ring after ring, and round again as it slows. Only the
// ball's "model" object is scaled, never the shop's model under it, so every
// ball keeps its own size. The bounce clip owns the shape while it plays
// (its squash and its stretch on the way up); a dead ball is round.
#include "engine/core/Behaviour.h"

class TBall;

namespace content {

class FallStretch final : public kel::Behaviour {
public:
    static constexpr float kFromSpeed = 6;   // units a second: round below this
    static constexpr float kFullSpeed = 16;  // the most stretch from this on
    static constexpr float kMost = 0.14f;    // of the height

    TBall* ball = nullptr;

    // The height over the round one at vertical speed `speed`.
    static float HeightAt(float speed);

private:
    void LateUpdate() override;
    bool shaped_ = false;  // the scale is ours, not the clip's
    float shown_ = 1;      // the height it has
};

}  // namespace content
