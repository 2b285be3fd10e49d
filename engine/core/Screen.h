#pragma once
// The screen: the size of the drawable in pixels, which the windowed runner
// sets as the window changes (720×1280 until then, and in a headless run), and
// the resolution the game asked for, which the runner follows.
namespace kel::Screen {

int Width();
int Height();
void SetSize(int width, int height);  // ignored unless both are positive

// The resolution the game asked for.
void SetResolution(int width, int height, bool fullscreen);
int RequestedWidth();
int RequestedHeight();
bool RequestedFullscreen();
int ResolutionRequests();  // how many times SetResolution was called (tests)

}  // namespace kel::Screen
