#include "content/effects/BallSquash.h"

#include <algorithm>
#include <cmath>

#include "content/common/TowerMeasures.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "src/game/TBall.h"
#include "src/game/TiaoTiaoGameManager.h"

namespace content {
namespace {

constexpr float kSquashSeconds = 0.1f;
constexpr float kRoundSeconds = 0.15f;

}  // namespace

void BallSquash::OnCreate() { Object().SetActive(false); }

void BallSquash::Squash(TBall& ball) {
    ball_ = &ball;
    // Its rest is taken while it is round: a second death before it rounded
    // out again must not take a squashed shape for the model's own.
    kel::SceneObject* model = ball.Model();
    if (model && (model != model_ || amount_ <= 0)) {
        model_ = model;
        restScale_ = model->transform.LocalScale();
        restPosition_ = model->transform.LocalPosition();
    }
    Object().SetActive(true);
}

void BallSquash::LateUpdate() {
    if (!ball_) return;
    const float dt = kel::Time::UnscaledDeltaTime();
    if (TiaoTiaoGameManager::IsGameOver) {
        amount_ = std::min(1.0f, amount_ + dt / kSquashSeconds);
        Apply();
        return;
    }
    amount_ = std::max(0.0f, amount_ - dt / kRoundSeconds);
    // Runs at exactly 0 too, so the model has its full height and no offset before the object
    // sleeps.
    Apply();
    if (amount_ <= 0) Object().SetActive(false);
}

// Eased out, the height traded for width (the volume kept), the model
// lowered so its bottom stays put.
void BallSquash::Apply() const {
    kel::SceneObject* model = ball_->Model();
    if (!model || model != model_) return;  // another ball was loaded: it is not squashed
    const float eased = 1 - (1 - amount_) * (1 - amount_);
    const float height = 1 - (1 - kFlatHeight) * eased;
    const float width = 1 / std::sqrt(height);
    model->transform.SetLocalScale(restScale_ * glm::vec3(width, height, width));
    model->transform.SetLocalPosition(restPosition_ - glm::vec3(0, kBallRadius * (1 - height), 0));
}

}  // namespace content
