#pragma once
// What one frame draws, as plain data: collected from the scene by a
// FrameCollector (FrameCollector.h) without any graphics API, then executed
// by a backend (the GL renderer) in exactly this order:
//   for each camera pass (ascending depth):
//     clear as the camera says -> opaque meshes (front to back) -> the
//     background where they left the view empty -> the canvases that sit in
//     that camera's view -> blended billboards (sprites, particles)
//   then the overlay canvases (ascending sortingOrder), then overlay labels.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/draw/Background.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/core/Rect.h"
#include "engine/core/Typeface.h"
#include "engine/render/Texture.h"
#include "engine/core/Alignment.h"

namespace kel {

struct MeshDraw {
    MeshRef mesh;
    std::shared_ptr<Material> material;
    glm::mat4 model{1};
    float viewDepth = 0;  // of the object's origin along the view axis
};

// A camera-facing quad: a sprite, a plain sprite-renderer quad or a particle.
struct BillboardDraw {
    std::shared_ptr<Texture> texture;  // none: plain colour (particles get a soft dot)
    bool particle = false;
    Rect uv{0, 0, 1, 1};               // of the texture, (x, y) = top-left
    glm::vec3 center{0};               // world position of the quad's centre
    glm::vec2 size{1, 1};              // world units along the camera's right and up
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;
    float viewDepth = 0;               // distance along the view axis (farther draws first)
};

// A UI vertex in screen pixels (origin top-left, y down).
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    Color color;
};

// Triangles of one texture (none: plain colour).
struct UiShape {
    std::shared_ptr<Texture> texture;
    std::vector<UiVertex> vertices;  // three per triangle
};

// No label is drawn smaller than this many pixels: below it a glyph keeps no
// solid stroke (a wide window's portrait column shows the design at little
// more than half its size). A label scaled below it is drawn at it.
inline constexpr float kSmallestTextPixels = 12;

// A text label; the backend rasterizes it and places it in `rect` by `alignment`.
struct UiText {
    std::string text;           // UTF-8
    Rect rect;                  // screen pixels, top-left origin
    float pixelSize = 14;       // font size in screen pixels
    Color color{1, 1, 1, 1};
    Alignment alignment = Alignment::UpperLeft;
    bool wrap = true;           // break lines at the rect's width
    float outlineWidth = 0;     // screen pixels of rim around the glyphs
    Color outlineColor{0, 0, 0, 1};
    float stretch = 1;          // the picture at pixelSize drawn this much larger
    Typeface typeface = Typeface::Text;
};

using UiItem = std::variant<UiShape, UiText>;

// One root canvas, laid out, its graphics in draw order.
struct CanvasDraw {
    int sortingOrder = 0;
    // Maps screen pixels (x, y, 0, 1) to clip space: an orthographic screen
    // map for overlay canvases, the camera's plane at planeDistance otherwise.
    glm::mat4 screenToClip{1};
    std::vector<UiItem> items;
};

struct CameraPass {
    BackgroundLook background;  // as Camera says
    Camera::ClearFlags clearFlags = Camera::ClearFlags::SolidColor;
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec3 right{1, 0, 0}, up{0, 1, 0};  // world axes of the screen, for billboards
    std::vector<MeshDraw> opaque;             // those whose bounds reach into the view, nearest first
    std::vector<CanvasDraw> canvases;         // canvases placed in this camera's view
    std::vector<BillboardDraw> blended;       // sorted: sortingOrder, then back to front
};

struct FrameDrawList {
    glm::vec2 screenSize{0, 0};
    std::vector<CameraPass> cameras;
    std::vector<CanvasDraw> overlayCanvases;
};

}  // namespace kel
