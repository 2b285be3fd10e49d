#pragma once
// A SolidColor camera's background and fog, as numbers. The background is
// the camera's colour at the top edge of the view and deepens down it along
// a smooth curve, gentle at the top and steeper low, to colour × shade at the
// bottom edge: no flat part and no kink. Meshes fade into that background
// toward the bottom: from `fogFrom` of the way down the view their colour
// gives way to the background behind them, up to `fogAtBottom` of it at the
// bottom edge (0: no fog). The GL shaders draw the same curves
// (engine/gl/GlShaders.cpp); tests read the expected colours from here.
#include "engine/core/Color.h"

namespace kel {

struct BackgroundLook {
    Color color{0, 0, 0, 1};  // at the top edge
    Color shade{1, 1, 1, 1};  // the share of it left at the bottom edge, per channel
    float fogFrom = 1;        // 0 = the top of the view, 1 = its bottom (no fog)
    float fogAtBottom = 0;    // 0..1
    float fogReach = 0;       // each side of the view's centre line, as a share of its half width (0: all of it)
};

// How far down the curve is at `t` (0 top edge, 1 bottom edge): 0 to 1.
float BackgroundDeepening(float t);
// The background's colour `t` of the way down the view.
Color BackgroundAt(const BackgroundLook& look, float t);
// The share of the background over a mesh `t` of the way down the view.
float FogAt(const BackgroundLook& look, float t);
// One colour from top to bottom: nothing to draw but the clear.
bool IsFlat(const BackgroundLook& look);

}  // namespace kel
