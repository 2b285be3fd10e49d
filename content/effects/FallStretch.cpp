/*
 * Each frame turns the ball's vertical speed into a height for its model and narrows the width to
 * match, writing the scale only when it changes.
 */
#include "content/effects/FallStretch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "src/game/TBall.h"
#include "src/game/TiaoTiaoGameManager.h"

namespace content {

float FallStretch::HeightAt(float speed) {
    const float t = std::clamp((std::fabs(speed) - kFromSpeed) / (kFullSpeed - kFromSpeed), 0.0f, 1.0f);
    // Eased at both ends: halfway between the two speeds t is 0.5 and half of kMost is added.
    return 1 + kMost * t * t * (3 - 2 * t);
}

void FallStretch::LateUpdate() {
    if (!ball || !ball->modelParent || !ball->BallRB) return;
    kel::Transform& model = ball->modelParent->transform;
    if (ball->BallAnim && ball->BallAnim->IsPlaying()) {
        // Forgets the last stretch, so the next one after the animation is written even if it
        // equals shown_.
        shaped_ = false;
        return;
    }
    const float height = TiaoTiaoGameManager::IsGameOver ? 1.0f : HeightAt(ball->BallRB->Velocity().y);
    // Unchanged (round, or at full speed): nothing to write, the model's
    // matrices stay as they are.
    if (shaped_ ? height == shown_ : height == 1.0f) return;
    const float width = 1 / std::sqrt(height);
    model.SetLocalScale({width, height, width});
    shaped_ = height != 1.0f;
    shown_ = height;
}

}  // namespace content
