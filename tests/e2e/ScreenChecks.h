#pragma once
// What a person would check on a screenshot, as pass/fail with the reason:
// which background colour shows, whether a panel covers its place, whether
// a button's face shows, whether a label carries its text.
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/Texture.h"
#include "tests/e2e/SceneLayout.h"

namespace e2e {

// Channels (alpha aside) within `tolerance` of each other.
bool Near(kel::Color a, kel::Color b, float tolerance);
// `top` drawn over an opaque `below` with its alpha.
kel::Color Over(kel::Color top, kel::Color below);

// The pixel at `corner` is one of `backgrounds` seen through `veils` (drawn
// over it in order, e.g. a panel's dim), within `tolerance`. `seen` gets it.
::testing::AssertionResult CornerShowsPalette(const kel::Texture& shot, glm::ivec2 corner,
                                              const std::vector<kel::Color>& backgrounds,
                                              const std::vector<kel::Color>& veils, kel::Color* seen = nullptr,
                                              float tolerance = 0.03f);

// Something covers the rect: nearly every pixel of its middle (70 % each
// way, so round faces count too) differs from the plain `background`.
::testing::AssertionResult PanelShown(const kel::Texture& shot, const kel::Rect& rect, kel::Color background);

// The element's opaque face colour fills at least `share` of its middle.
::testing::AssertionResult FaceShown(const kel::Texture& shot, const Element& element, float share = 0.6f);
// ... or hardly any of it (a hidden button).
::testing::AssertionResult FaceHidden(const kel::Texture& shot, const Element& element);

// At least `minPixels` pixels of the rect's middle (`keep` of it each way) show `color`.
::testing::AssertionResult ColorShown(const kel::Texture& shot, const kel::Rect& rect, kel::Color color,
                                      int minPixels, float keep = 1.0f);
// At least `share` of the rect's middle (`keep` each way) is something other than `color`.
::testing::AssertionResult OtherThan(const kel::Texture& shot, const kel::Rect& rect, kel::Color color, float share,
                                     float keep);

// Text is drawn in the label's rect: at least `minPixels` pixels in the
// label's colour, but not the whole rect.
::testing::AssertionResult InkShown(const kel::Texture& shot, const Element& label, int minPixels = 40);

// The label reads its text: the string rasterized as the renderer draws it
// (same faces, size, wrap and alignment) matches the shot's pixels, glyph
// for glyph, within a couple of pixels of where the layout puts it.
::testing::AssertionResult ReadsAs(const kel::Texture& shot, const Element& label);

// The element's picture (tinted by its image colour, fitted to its rect)
// shows: the middles of its even patches match the shot, within a couple of
// pixels of where the layout puts it, or up to `slideY` pixels above or
// below (a bobbing picture).
::testing::AssertionResult ShowsPicture(const kel::Texture& shot, const Element& element, int slideY = 0);

}  // namespace e2e
