#pragma once
// Gathers what the current engine's scene draws this frame (DrawList.h):
// every enabled camera by ascending depth with the mesh renderers, sprite
// renderers and particle systems whose layer it sees (mesh renderers only
// when their mesh's bounds reach into its view: ViewCulling.h), and every enabled root
// canvas, laid out for the screen, in sortingOrder. A canvas that is not an
// overlay and names an enabled camera is drawn in that camera's pass, on the
// plane planeDistance in front of it; every other canvas draws over all
// cameras. Pure data: no graphics API, so headless tests can check it.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/draw/DrawList.h"
#include "engine/draw/ViewCulling.h"

namespace kel {

class Canvas;
class Graphic;

// Keeps one draw list from frame to frame and gathers each frame into it,
// reusing its lists (and each picture's vertices) at the capacity they
// reached, so a steady frame gathers without allocating. Nothing of the
// previous frame is left in the list a Collect hands back, which stays valid
// until the next Collect.
class FrameCollector {
public:
    const FrameDrawList& Collect(glm::vec2 screenSize);

private:
    void GatherPass(CameraPass& pass, const Camera& camera, glm::vec2 screenSize);
    void GatherCanvas(CanvasDraw& draw, const Canvas& canvas);

    FrameDrawList frame_;
    std::vector<Camera*> cameras_;
    std::vector<std::size_t> canvasesUsed_;  // of each camera pass
    std::vector<MeshDraw> sortingMeshes_;
    MeshBoundsCache meshBounds_;
    std::vector<BillboardDraw> sortingBillboards_;
};

// A list of its own, for one look at the frame (tests, tools).
FrameDrawList CollectFrame(glm::vec2 screenSize);

// Maps screen pixels (origin top-left, y down) to clip space: straight onto
// the screen, or onto the plane `distance` in front of `camera` (clamped into
// its clip range) through its projection.
glm::mat4 OverlayScreenToClip(glm::vec2 screenSize);
glm::mat4 CameraPlaneScreenToClip(const Camera& camera, glm::vec2 screenSize, float distance);

}  // namespace kel
