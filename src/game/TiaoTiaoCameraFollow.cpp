/*
 * Sets the camera straight to the ball's height plus an offset, with no smoothing between frames.
 */
#include "src/game/TiaoTiaoCameraFollow.h"

#include "engine/core/SceneObject.h"
#include "src/game/TBall.h"

void TiaoTiaoCameraFollow::Update() {
    if (!Target || !Target->IsFly) return;
    float y = Target->GetTransform().Position().y;
    GetTransform().SetPosition({0.0f, y + fllowY, -8.0f});
}
