#pragma once
// How big the game's window is on a desktop: the logical size (720 x 1280
// portrait) when it fits the usable area of the display, else scaled down,
// aspect kept, until it does. Never scaled up.
#include <glm/glm.hpp>

namespace kel {

glm::ivec2 FitWindowSize(glm::ivec2 logical, glm::ivec2 usable);

}  // namespace kel
