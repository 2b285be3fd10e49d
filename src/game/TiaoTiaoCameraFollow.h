#pragma once
// TiaoTiaoCameraFollow: while the ball falls after passing a ring (IsFly),
// the camera goes to (0, ball height + fllowY, -8) every frame; otherwise it
// stays where it is, so ordinary bounces never move it.
#include "engine/core/Behaviour.h"

class TBall;

class TiaoTiaoCameraFollow final : public kel::Behaviour {
public:
    TBall* Target = nullptr;
    float fllowY = 0;  // camera height above the ball while following
    float fllowX = 0;  // editor value

private:
    void Update() override;
};
