#pragma once
// A picture to draw: a rectangle of a texture with a pivot. Shared by
// pointer (std::shared_ptr<Sprite>); images and sprite renderers hold it.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Rect.h"
#include "engine/render/Texture.h"

namespace kel {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                        // texture pixels, (x, y) = top-left corner
    glm::vec2 pivot{0.5f, 0.5f};      // 0..1 of the rect, (0, 0) = lower-left corner
    float pixelsPerUnit = 100;        // world size of a sprite renderer's picture

    float Width() const { return rect.width; }
    float Height() const { return rect.height; }
};

// A sprite covering the whole texture; its name defaults to the texture's.
std::shared_ptr<Sprite> MakeSprite(std::shared_ptr<Texture> texture, glm::vec2 pivot = {0.5f, 0.5f},
                                   std::string name = {});

}  // namespace kel
