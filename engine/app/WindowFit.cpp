#include "engine/app/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace kel {

glm::ivec2 FitWindowSize(glm::ivec2 logical, glm::ivec2 usable) {
    if (logical.x <= 0 || logical.y <= 0) return {1, 1};
    if (usable.x <= 0 || usable.y <= 0) return logical;  // the display told nothing: ask for the full size
    float scale = std::min({1.0f, static_cast<float>(usable.x) / logical.x, static_cast<float>(usable.y) / logical.y});
    return {std::max(1, static_cast<int>(std::floor(logical.x * scale))),
            std::max(1, static_cast<int>(std::floor(logical.y * scale)))};
}

}  // namespace kel
