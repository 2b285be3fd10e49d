/*
 * Keeps one process-wide record of the drawable's size and of the resolution asked for. The two
 * are stored apart, so a request leaves Width and Height as they are until SetSize brings a new
 * size. Nothing here takes a lock.
 */
#include "engine/core/Screen.h"

namespace kel::Screen {
namespace {

struct State {
    int width = 720, height = 1280;
    int requestedWidth = 720, requestedHeight = 1280;
    bool fullscreen = false;
    int requests = 0;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

int Width() { return S().width; }
int Height() { return S().height; }

// A minimised window reports no size: the last real one stays.
void SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    S().width = width;
    S().height = height;
}

void SetResolution(int width, int height, bool fullscreen) {
    S().requestedWidth = width;
    S().requestedHeight = height;
    S().fullscreen = fullscreen;
    // Asking for the same resolution again counts too, as the values are not compared.
    ++S().requests;
}
int RequestedWidth() { return S().requestedWidth; }
int RequestedHeight() { return S().requestedHeight; }
bool RequestedFullscreen() { return S().fullscreen; }
int ResolutionRequests() { return S().requests; }

}  // namespace kel::Screen
