/*
 * Pure size arithmetic for WindowedRunner: FitWindowSize picks the window size to ask for, and
 * GameAreaOf then finds the game's part of the pixels the window really got.
 */
#include "engine/app/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace kel {

glm::ivec2 FitWindowSize(glm::ivec2 logical, glm::ivec2 usable) {
    if (logical.x <= 0 || logical.y <= 0) return {1, 1};
    if (usable.x <= 0 || usable.y <= 0) return logical;  // the display told nothing: ask for the full size
    // 720 x 1280 in a usable 1920 x 1040 gives 0.8125, so 585 x 1040.
    float scale = std::min({1.0f, static_cast<float>(usable.x) / logical.x, static_cast<float>(usable.y) / logical.y});
    return {std::max(1, static_cast<int>(std::floor(logical.x * scale))),
            std::max(1, static_cast<int>(std::floor(logical.y * scale)))};
}

GameArea GameAreaOf(glm::ivec2 windowPixels, glm::ivec2 logical) {
    // Returning the whole window keeps InAColumn false, so no bars are drawn.
    if (windowPixels.x <= windowPixels.y || logical.x <= 0 || logical.y <= 0) return {{0, 0}, windowPixels};
    // Portrait whichever way the logical size was given.
    const float shape = static_cast<float>(std::min(logical.x, logical.y)) / static_cast<float>(std::max(logical.x, logical.y));
    // A 1920 x 1080 window with 720 x 1280 gives 607.5, rounded to 608, starting at x 656.
    const int width = std::clamp(static_cast<int>(std::lround(windowPixels.y * shape)), 1, windowPixels.x);
    return {{(windowPixels.x - width) / 2, 0}, {width, windowPixels.y}};
}

}  // namespace kel
