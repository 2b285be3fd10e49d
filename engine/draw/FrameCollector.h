#pragma once
// Gathers what the current engine's scene draws this frame (DrawList.h):
// every enabled camera by ascending depth with the mesh renderers, sprite
// renderers and particle systems whose layer it sees, and every enabled root
// canvas, laid out for the screen, in sortingOrder. A canvas that is not an
// overlay and names an enabled camera is drawn in that camera's pass, on the
// plane planeDistance in front of it; every other canvas draws over all
// cameras. Pure data: no graphics API, so headless tests can check it.
#include <glm/glm.hpp>

#include "engine/draw/DrawList.h"

namespace kel {

FrameDrawList CollectFrame(glm::vec2 screenSize);

// Maps screen pixels (origin top-left, y down) to clip space: straight onto
// the screen, or onto the plane `distance` in front of `camera` (clamped into
// its clip range) through its projection.
glm::mat4 OverlayScreenToClip(glm::vec2 screenSize);
glm::mat4 CameraPlaneScreenToClip(const Camera& camera, glm::vec2 screenSize, float distance);

}  // namespace kel
