#pragma once
// The bounce splash as paint lying flat on the piece. The engine draws a
// SpriteRenderer as a quad facing the camera, so a splat sprite stands up
// off the tilted tower; LayTheSplashFlat wraps the registered "SplashFX" so
// each copy also carries "Decal", a flat ragged disc in the splash's plane
// (drawn on the piece's top). Its FlatDecal takes the sprite's colour (the
// ball colour TiaoTiaoBolt gives it when it first runs), and the sprite
// itself is drawn clear from then on, so only the flat paint shows.
#include <memory>

#include "engine/core/Behaviour.h"

namespace kel {
struct Material;
class MeshRenderer;
class SpriteRenderer;
}  // namespace kel

namespace content {

// Call after the tower's templates are registered; without "SplashFX" it does nothing.
void LayTheSplashFlat();

class FlatDecal final : public kel::Behaviour {
public:
    kel::SpriteRenderer* source = nullptr;  // the splash's sprite: its colour is the paint's
    kel::MeshRenderer* paint = nullptr;

private:
    void Start() override;
};

}  // namespace content
