#pragma once
// Laying out UI trees: each root canvas covers the screen, and every rect
// transform below it is placed top-down from its parent's rect (see
// RectTransform.h); grid layouts arrange their children first. Objects
// without a rect transform pass their parent's rect on to their children.
// Inactive objects are laid out too (so a panel has its rect before it is
// shown) but grids skip inactive children.
//
// The UI system lays out before routing pointer events and the renderer may
// lay out again before drawing; layout is cheap and has no other effect.
#include <vector>

#include <glm/glm.hpp>

namespace kel {

class Canvas;
class Graphic;

namespace ui {

// Every enabled root canvas in draw order (back to front), laid out for
// `screenSize` pixels.
std::vector<Canvas*> LayoutAll(glm::vec2 screenSize);
// Lays out one canvas and everything below it.
void Layout(Canvas& canvas, glm::vec2 screenSize);
// The enabled graphics of a canvas in draw order: hierarchy order, parents
// before children, later siblings later (a nested canvas draws in place).
std::vector<Graphic*> GraphicsInDrawOrder(const Canvas& canvas);

}  // namespace ui
}  // namespace kel
