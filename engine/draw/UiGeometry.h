#pragma once
// Geometry of UI pictures, in screen pixels: an image's quad (with its
// sprite's texture rectangle and preserveAspect) and the fan of a radial fill.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Rect.h"
#include "engine/draw/DrawList.h"

namespace kel {

class Image;

// The outline of a Radial360 fill of `amount` (0..1) of a unit rectangle, as a
// triangle fan: the centre first, then the edge points swept clockwise from the
// top middle (12 o'clock), with every corner passed on the way. Coordinates
// are 0..1 across the rectangle, (0, 0) = top-left. Angles are taken in the
// unit square, so a corner always sits at a multiple of 45 degrees. Empty for
// amount 0; for 1 the outline closes on its start.
std::vector<glm::vec2> RadialFillFan(float amount);

// The rectangle a picture of `pictureSize` fills inside `rect` when it keeps
// its aspect: as large as fits, centred.
Rect FitPreservingAspect(const Rect& rect, glm::vec2 pictureSize);

// The triangles that draw `image` in `screenRect`: one quad for Simple, the
// fan for Radial360 (nothing at fill 0). Texture coordinates come from the
// active sprite's rectangle; the vertex colour is the image's colour.
UiShape ImageShape(const Image& image, const Rect& screenRect);
// The same into `shape`, whose vertex list keeps its capacity from frame to frame.
void FillImageShape(const Image& image, const Rect& screenRect, UiShape& shape);

}  // namespace kel
