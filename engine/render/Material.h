#pragma once
// A surface look shared by every renderer that holds it: renderers keep the
// std::shared_ptr, so changing `color` recolours every user at once.
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace kel {

struct Material {
    std::string name;
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> texture;  // optional; multiplied by color
    bool unlit = false;                // true: color as is, no lighting
};

inline std::shared_ptr<Material> MakeMaterial(std::string name, Color color) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    return m;
}

}  // namespace kel
