#pragma once
// A view of the world. The renderer draws every enabled camera by ascending
// `depth`: clear to `background` (as `clearFlags` says), then the objects
// whose layer is in `cullingMask`. A SolidColor camera may shade its
// background: `background` at the top edge of the view, deepening along a
// smooth curve to background × `backgroundShade` at the bottom edge, drawn
// where no mesh covers it (white leaves one flat colour, and costs nothing);
// and fog its meshes into that background toward the bottom edge (`fogFrom`,
// `fogAtBottom`; engine/draw/Background.h has the curves), as far to each
// side as `fogHalfWidth` says (fog over empty background changes nothing, so
// a column as wide as what stands in it saves the rest). A DepthOnly camera
// draws its layers over what the cameras before it drew (models shown over a
// camera's canvas).
//
// The camera looks along its transform's Forward() (+Z), with its Up() (+Y)
// up and Right() (+X) to the right on screen; ViewMatrix maps that to the
// usual GL view space (looking down -Z).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace kel {

class Camera : public Behaviour {
public:
    enum class ClearFlags { SolidColor, DepthOnly, Nothing };

    Color background{0, 0, 0, 1};
    Color backgroundShade{1, 1, 1, 1};
    float fogFrom = 1;      // where fog begins: 0 = the top of the view, 1 = its bottom (none)
    float fogAtBottom = 0;  // the share of the background over a mesh at the bottom edge
    float fogHalfWidth = 0;  // orthographic: world units each side of the view's centre the fog reaches (0: all)
    ClearFlags clearFlags = ClearFlags::SolidColor;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    float fieldOfView = 60;      // vertical, degrees (perspective)
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;                        // lower draws first
    std::uint32_t cullingMask = 0xffffffffu;  // bit n = layer n is seen

    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;  // aspect = width / height

    // The enabled camera tagged "MainCamera" (lowest depth among them), else
    // the enabled camera with the lowest depth; nullptr when there is none.
    static Camera* Main();
    // Every enabled camera, by ascending depth (ties in hierarchy order).
    static std::vector<Camera*> AllByDepth();
    static void AllByDepth(std::vector<Camera*>& into);  // the same into a list kept for its capacity
};

}  // namespace kel
