#pragma once
// The dead ball flattens on the deadly piece: its model squashes to a disc
// whose bottom stays where the ball touched, in a tenth of a second, and
// stays so while the game is over; a revive rounds it out again. On unscaled
// time, as the game is paused. Its own object sleeps (inactive) meanwhile.
#include "engine/core/Behaviour.h"

class TBall;

namespace content {

class BallSquash final : public kel::Behaviour {
public:
    void Squash(TBall& ball);
    float Amount() const { return amount_; }  // 0 round .. 1 flat

    static constexpr float kFlatHeight = 0.4f;  // of the round height, when flat

private:
    void OnCreate() override;
    void LateUpdate() override;
    void Apply() const;

    TBall* ball_ = nullptr;
    float amount_ = 0;
};

}  // namespace content
