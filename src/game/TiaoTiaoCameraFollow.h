#pragma once
// TiaoTiaoCameraFollow: while the ball falls after passing a ring (IsFly),
// the camera goes to (0, ball height + fllowY, -8) every frame; otherwise it
// stays where it is, so ordinary bounces never move it.
//
// With easeSeconds above 0 the camera's height follows that point through a
// critically damped spring instead (about easeSeconds behind), so passing a
// ring never jumps it and a landing eases it out to where the point stopped.
// The spring keeps its own height: whatever shakes the camera between two
// frames is not taken up into it.
#include "engine/core/Behaviour.h"

class TBall;

class TiaoTiaoCameraFollow final : public kel::Behaviour {
public:
    TBall* Target = nullptr;
    float fllowY = 0;  // camera height above the ball while following
    float fllowX = 0;  // editor value
    float easeSeconds = 0;  // 0: right on the point

private:
    void Start() override;
    void Update() override;

    float goal_ = 0, height_ = 0, speed_ = 0;
    bool easing_ = false;
};
