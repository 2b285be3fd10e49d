#pragma once
// A dark (or any) rim around a rasterized string, so a light label reads on
// every background behind it: the rim is the string's ink grown by `width`
// pixels in every direction, round at the corners, its outer edge smoothed
// over one pixel, and the string is laid over it. The picture grows by
// OutlinePadding(width) on each side. Made once per string (the text cache
// keeps the result), in time linear in the picture's pixels whatever the width.
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace kel {

// Pixels added on each side for a rim of `width` pixels (0 for none).
int OutlinePadding(float width);

// `text` with its rim into `into` (its storage reused). A width of 0 or less
// copies the picture as it is.
void OutlineText(const Texture& text, float width, Color rim, Texture& into);

}  // namespace kel
