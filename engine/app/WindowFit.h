#pragma once
// How big the game's window is on a desktop: the logical size (720 x 1280
// portrait) when it fits the usable area of the display, else scaled down,
// aspect kept, until it does. Never scaled up.
#include <glm/glm.hpp>

namespace kel {

glm::ivec2 FitWindowSize(glm::ivec2 logical, glm::ivec2 usable);

// The part of a window's pixels the game is drawn in: all of them while the
// window is at least as tall as wide; in a window wider than tall, a column
// of the full height in the portrait logical size's shape, centred (the
// rest is bars). Every shape of phone is taller than wide and fills its
// screen.
struct GameArea {
    glm::ivec2 origin{0, 0};  // from the window's top-left
    glm::ivec2 size{0, 0};
};
GameArea GameAreaOf(glm::ivec2 windowPixels, glm::ivec2 logical);

}  // namespace kel
