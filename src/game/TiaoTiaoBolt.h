#pragma once
// TiaoTiaoBolt: tints its effect (particles and sprite) in the current ball
// colour when it first runs, always fully opaque.
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace kel {
class ParticleSystem;
class SpriteRenderer;
}  // namespace kel

class TiaoTiaoBolt final : public kel::Behaviour {
public:
    kel::ParticleSystem* BoltParticle = nullptr;
    kel::SpriteRenderer* BoltSprite = nullptr;

    const kel::Color& CurrentColor() const { return _currentColor; }

private:
    void Start() override;

    kel::Color _currentColor;
};
