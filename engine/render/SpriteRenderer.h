#pragma once
// Draws a sprite as a camera-facing quad in the world (blended, after the
// opaque meshes), tinted by `color`. Its size is the sprite's pixels divided
// by its pixelsPerUnit, times the object's scale.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/render/Sprite.h"

namespace kel {

class SpriteRenderer : public Behaviour {
public:
    std::shared_ptr<Sprite> sprite;  // none: a plain quad in `color`
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;            // higher draws later among sprites and particles
};

}  // namespace kel
