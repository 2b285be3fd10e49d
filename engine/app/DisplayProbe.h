#pragma once
// Whether a window could show before anything starts: asked before the game
// sets up its data folder, so a run that cannot open a window creates nothing
// and says why in one line. It starts no SDL (whose Wayland attempt would
// print its own complaints first); it only looks at DISPLAY and knocks on the
// X server's socket. SDL_VIDEODRIVER or WAYLAND_DISPLAY leave the choice to
// SDL, which the windowed runner checks again as it starts.
#include <string>

namespace kel {

// "" when a display may be there; else the one line to show.
std::string NoDisplayReason();

}  // namespace kel
