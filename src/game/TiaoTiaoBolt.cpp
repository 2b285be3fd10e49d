/*
 * Copies the static ball colour once at start, replaces its alpha with 1 and passes it to
 * whichever effects are set.
 */
#include "src/game/TiaoTiaoBolt.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "src/game/TiaoTiaoColorManager.h"

void TiaoTiaoBolt::Start() {
    const kel::Color& ball = TiaoTiaoColorManager::BallColor;
    _currentColor = {ball.r, ball.g, ball.b, 1.0f};
    if (BoltParticle) BoltParticle->startColor = _currentColor;
    if (BoltSprite) BoltSprite->color = _currentColor;
}
