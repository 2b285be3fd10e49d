#pragma once
// The dead ball flattens on the deadly piece: its model squashes to a disc
// whose bottom stays where the ball touched, in a tenth of a second, and
// stays so while the game is over; a revive rounds it out again. On unscaled
// time, as the game is paused. Its own object sleeps (inactive) meanwhile.
// The squash is laid over the model's own scale and place (the shop's
// models come in at their own sizes), which come back whole when it is round.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

class TBall;
namespace kel {
class SceneObject;
}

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
    kel::SceneObject* model_ = nullptr;  // whose rest below was taken
    glm::vec3 restScale_{1}, restPosition_{0};
    float amount_ = 0;
};

}  // namespace content
