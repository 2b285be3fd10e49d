#pragma once
// BounceSketch (the design's `test`): the bounce in its simplest form, unused
// by the game. Gravity (0, -20, 0) when it first runs; every contact fires
// "Jump" and throws the body up at 8.
#include "engine/core/Behaviour.h"

namespace kel {
class Animator;
class Rigidbody;
}  // namespace kel

class BounceSketch final : public kel::Behaviour {
public:
    kel::Rigidbody* BallRB = nullptr;
    kel::Animator* BallAnim = nullptr;

private:
    void Start() override;
    void OnContactBegin(const kel::Contact& contact) override;
};
