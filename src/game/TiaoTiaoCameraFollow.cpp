/*
 * Drives the camera's height: Update takes a new goal_ from the ball only while it flies, then
 * jumps there or steps height_ and speed_ towards it until both settle.
 */
#include "src/game/TiaoTiaoCameraFollow.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "src/game/TBall.h"

namespace {
constexpr float kAtRest = 1e-3f;  // units (a tenth of a pixel), and units a second
}

void TiaoTiaoCameraFollow::Start() { goal_ = height_ = GetTransform().Position().y; }

void TiaoTiaoCameraFollow::Update() {
    const bool following = Target && Target->IsFly;
    if (following) goal_ = Target->GetTransform().Position().y + fllowY;
    if (easeSeconds <= 0) {
        if (following) GetTransform().SetPosition({0.0f, goal_, -8.0f});
        height_ = goal_;
        return;
    }
    if (!following && !easing_) return;
    // A critically damped spring of time constant easeSeconds, stepped exactly.
    const float dt = kel::Time::DeltaTime();
    const float omega = 1 / easeSeconds;
    const float offset = height_ - goal_;
    const float decay = std::exp(-omega * dt);
    // temp is the part of the step that grows with dt: with easeSeconds 0.2, dt 0.1, offset 1 and
    // no speed it is 0.5, leaving an offset of 1.5 * 0.607, about 0.91.
    const float temp = (speed_ + omega * offset) * dt;
    speed_ = (speed_ - omega * temp) * decay;
    height_ = goal_ + (offset + temp) * decay;
    easing_ = following || std::fabs(height_ - goal_) > kAtRest || std::fabs(speed_) > kAtRest;
    if (!easing_) height_ = goal_, speed_ = 0;
    GetTransform().SetPosition({0.0f, height_, -8.0f});
}
