#pragma once
// Laying out UI trees: each root canvas covers the screen, and every rect
// transform below it is placed top-down from its parent's rect (see
// RectTransform.h); grid layouts arrange their children first. Objects
// without a rect transform pass their parent's rect on to their children.
// Inactive objects are laid out too (so a panel has its rect before it is
// shown) but grids skip inactive children.
//
// A canvas is laid out again only when something its layout read changed: the
// screen size or scale, any rect's anchors, pivot, position or size, a
// transform below it, a grid's settings, or the shape of its tree (an object
// or behaviour added or removed below it, an active flag flipped). Otherwise its rects
// keep the last results, so the UI system (before routing pointer events) and
// the renderer (before drawing) share one layout per change. A rect changes
// only through its setters, so a canvas under which no transform moved
// (its PosesBelowVersion) and no rect was set (RectTransform::EditCount)
// since its last layout is not looked through at all; otherwise only the
// rects whose own or transform's version moved are laid out again, with
// their subtrees.
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Canvas.h"

namespace kel {

class Graphic;

namespace ui {

// Every enabled root canvas in draw order (back to front), laid out for
// `screenSize` pixels. The list is valid until the next call.
const std::vector<Canvas*>& LayoutAll(glm::vec2 screenSize);
// The same canvases, not laid out: for what needs only their graphics. The
// list is the one LayoutAll gives, valid until the next call of either.
const std::vector<Canvas*>& RootCanvases();
// Lays out one canvas and everything below it.
void Layout(Canvas& canvas, glm::vec2 screenSize);
// The graphics of a canvas in draw order: hierarchy order, parents before
// children, later siblings later (a nested canvas draws in place); none when
// the canvas is inactive. Those in an inactive branch are left out, disabled
// ones are not: check IsEnabled. The canvas keeps the list until its tree
// changes (its SubtreeVersion) and the scales until a transform below it does
// (its PosesBelowVersion), so a steady frame walks no tree. Valid until the
// next call for that canvas.
const std::vector<PlacedGraphic>& GraphicsOf(const Canvas& canvas);
// The enabled ones alone, as a list of its own.
std::vector<Graphic*> GraphicsInDrawOrder(const Canvas& canvas);

}  // namespace ui
}  // namespace kel
