/*
 * Builds a sprite spanning a whole texture, or one without a picture when given none.
 */
#include "engine/render/Sprite.h"

namespace kel {

std::shared_ptr<Sprite> MakeSprite(std::shared_ptr<Texture> texture, glm::vec2 pivot, std::string name) {
    auto s = std::make_shared<Sprite>();
    if (texture) {
        s->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
        s->name = name.empty() ? texture->name : std::move(name);
    } else {
        s->name = std::move(name);
    }
    // Moved only now, because the size and name above are read from it.
    s->texture = std::move(texture);
    s->pivot = pivot;
    return s;
}

}  // namespace kel
