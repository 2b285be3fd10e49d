/*
 * Turns the live scene into the plain draw list a backend executes. Collect first fills one pass
 * per enabled camera, then lays out the canvases and puts each either into the pass of its camera
 * or onto the overlay list. Lists are overwritten in place: slots are handed out through a running
 * count, and whatever lies past that count is cut off at the end. A pass's camera axes and
 * matrices therefore have to be set before its renderers are gathered, because sprite placement,
 * culling and depth all read them.
 */
#include "engine/draw/FrameCollector.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/SceneQuery.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/draw/StableSort.h"
#include "engine/draw/UiGeometry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace kel {

namespace {

// A screen without height counts as square, so nothing divides by zero.
float Aspect(glm::vec2 screen) { return screen.y > 0 ? screen.x / screen.y : 1.0f; }

// The element at `used` (one left from the last frame, or a new one), counted in.
template <class T>
T& Next(std::vector<T>& list, std::size_t& used) {
    // Growing the list may move its elements, so a reference from an earlier call on the same list
    // must not be used after this.
    if (used == list.size()) list.emplace_back();
    return list[used++];
}

// The item at `used` as a T, keeping what it holds (and its capacity) when it is one already.
template <class T>
T& NextAs(std::vector<UiItem>& items, std::size_t& used) {
    UiItem& item = Next(items, used);
    // Only a change of kind rebuilds the item; otherwise the old contents are still in it and the
    // caller has to overwrite every field.
    if (!std::holds_alternative<T>(item)) item.emplace<T>();
    return std::get<T>(item);
}

// Without a sprite the quad is one unit square before scaling, plain coloured and centred on the
// object.
void AddSprite(CameraPass& pass, const SpriteRenderer& r) {
    const Transform& t = r.GetTransform();
    const Sprite* sprite = r.sprite.get();
    glm::vec3 scale = t.LossyScale();
    BillboardDraw b;
    b.color = r.color;
    b.sortingOrder = r.sortingOrder;
    glm::vec2 pivot{0.5f, 0.5f};
    if (sprite) {
        // A 200 pixel wide sprite at 100 pixels per unit is 2 units wide; an unusable setting
        // falls back to 100.
        float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
        b.size = sprite->rect.Size() / ppu;
        pivot = sprite->pivot;
        b.texture = sprite->texture;
        if (b.texture && b.texture->width > 0 && b.texture->height > 0) {
            glm::vec2 texSize{static_cast<float>(b.texture->width), static_cast<float>(b.texture->height)};
            b.uv = {sprite->rect.x / texSize.x, sprite->rect.y / texSize.y, sprite->rect.width / texSize.x,
                    sprite->rect.height / texSize.y};
        }
    }
    // Only the magnitude of the scale counts, so a scale of -1.5 turns 2 units into 3 and the size
    // never goes negative.
    b.size *= glm::vec2(std::abs(scale.x), std::abs(scale.y));
    // The object's position is where the pivot lies, while a billboard is placed by its centre.
    // With pivot (0.5, 0) and a height of 3 the centre goes 1.5 units along the camera's up.
    b.center = t.Position() + pass.right * ((0.5f - pivot.x) * b.size.x) + pass.up * ((0.5f - pivot.y) * b.size.y);
    pass.blended.push_back(std::move(b));
}

void AddParticles(CameraPass& pass, const ParticleSystem& system) {
    for (const Particle& p : system.Particles()) {
        if (p.color.a <= 0) continue;
        BillboardDraw b;
        b.particle = true;
        b.center = p.position;
        b.size = glm::vec2(p.size);
        b.color = p.color;
        pass.blended.push_back(std::move(b));
    }
}

// The camera's fogHalfWidth as a share of its view's half width; a
// perspective view has no one width, so its fog spans all of it.
float FogReach(const Camera& camera, glm::vec2 screenSize) {
    // With orthographicSize 5 on a screen half as wide as high, the half width is 2.5, and a
    // fogHalfWidth of 2 gives 0.8. The 0 returned below means the whole width.
    float halfWidth = camera.orthographicSize * Aspect(screenSize);
    if (!camera.orthographic || camera.fogHalfWidth <= 0 || halfWidth <= 0) return 0;
    return camera.fogHalfWidth / halfWidth;
}

}  // namespace

// Scales and then shifts: on a screen 200 wide, x = 0 goes to -1 and x = 200 to 1. The y scale is
// negative because pixels count downward and clip space upward. Sizes under one pixel count as
// one, which keeps the divisions finite.
glm::mat4 OverlayScreenToClip(glm::vec2 screenSize) {
    glm::vec2 size = glm::max(screenSize, glm::vec2(1));
    glm::mat4 m(1);
    m[0][0] = 2 / size.x;
    m[1][1] = -2 / size.y;
    m[3][0] = -1;
    m[3][1] = 1;
    return m;
}

glm::mat4 CameraPlaneScreenToClip(const Camera& camera, glm::vec2 screenSize, float distance) {
    float nearest = camera.nearClip, farthest = camera.farClip;
    // Keeps the plane a thousandth of the clip range away from either end, so rounding cannot clip
    // the canvas. With near 1 and far 1001 the distance stays within 2 to 1000.
    float d = std::clamp(distance, nearest + (farthest - nearest) * 0.001f, farthest - (farthest - nearest) * 0.001f);
    // The plane is sized to fill the view exactly at its depth: at a 90 degree field of view and d
    // = 10 the half height is 10. An orthographic view is equally high at any depth.
    float halfHeight = camera.orthographic ? camera.orthographicSize
                                           : d * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    float halfWidth = halfHeight * Aspect(screenSize);
    // Screen pixels -> clip of the screen (-1..1) -> the view-space plane at depth d.
    glm::mat4 toPlane(1);
    toPlane[0][0] = halfWidth;
    toPlane[1][1] = halfHeight;
    // The camera looks down its negative z axis, hence -d.
    toPlane[3] = glm::vec4(0, 0, -d, 1);
    return camera.ProjectionMatrix(Aspect(screenSize)) * toPlane * OverlayScreenToClip(screenSize);
}

// Sets everything in the pass except its canvases, which Collect fills afterwards. The pass may
// still hold last frame's values, so a field added to CameraPass has to be set or cleared here
// too.
void FrameCollector::GatherPass(CameraPass& pass, const Camera& camera, glm::vec2 screenSize) {
    pass.background = {camera.background, camera.backgroundShade, camera.fogFrom, camera.fogAtBottom,
                       FogReach(camera, screenSize)};
    pass.clearFlags = camera.clearFlags;
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix(Aspect(screenSize));
    const Transform& t = camera.GetTransform();
    pass.right = t.Right();
    pass.up = t.Up();
    pass.opaque.clear();
    // Built from projection * view, so the volume takes bounds in world space; each mesh's bounds
    // are carried there by its model matrix first.
    const ViewVolume volume(pass.projection * pass.view);
    for (MeshRenderer* r : EnabledComponents<MeshRenderer>())
        if (r->mesh && r->material && camera.Sees(r->Object().layer)) {
            glm::mat4 model = r->GetTransform().LocalToWorld();
            if (!volume.Touches(Transformed(meshBounds_.Of(r->mesh), model))) continue;
            // The model's fourth column is the object's origin in the world. Negating its
            // view-space z makes depth grow away from the camera.
            pass.opaque.push_back({r->mesh, r->material, model, -(pass.view * model[3]).z});
        }
    // Being stable, the sort leaves meshes at equal depth in the same order each frame as long as
    // the scene lists them so.
    StableSort(pass.opaque, sortingMeshes_, [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth < b.viewDepth; });
    pass.blended.clear();
    for (SpriteRenderer* r : EnabledComponents<SpriteRenderer>())
        if (camera.Sees(r->Object().layer)) AddSprite(pass, *r);
    for (ParticleSystem* p : EnabledComponents<ParticleSystem>())
        if (camera.Sees(p->Object().layer)) AddParticles(pass, *p);
    // Done once for sprites and particles together, since neither helper sets the depth the sort
    // below needs.
    for (BillboardDraw& b : pass.blended) b.viewDepth = -(pass.view * glm::vec4(b.center, 1)).z;
    StableSort(pass.blended, sortingBillboards_, [](const BillboardDraw& a, const BillboardDraw& b) {
        // The order outranks distance: a sprite with sortingOrder 1 draws over every particle, as
        // particles stay at 0, even when it is farther away.
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.viewDepth > b.viewDepth;
    });
}

void FrameCollector::GatherCanvas(CanvasDraw& draw, const Canvas& canvas) {
    std::size_t used = 0;
    for (const auto& [g, scaleBelowCanvas] : ui::GraphicsOf(canvas)) {
        if (!g->IsEnabled() || g->color.a <= 0) continue;  // invisible, though it may still catch the pointer
        Rect rect = g->ScreenRect();
        if (auto* image = As<Image>(g)) {
            UiShape& shape = NextAs<UiShape>(draw.items, used);
            FillImageShape(*image, rect, shape);
            // Gives the slot back when there is nothing to draw, as with a radial fill at 0, so
            // the next graphic takes it over.
            if (shape.vertices.empty()) --used;
        } else if (auto* text = As<Text>(g); text && !text->text.empty()) {
            UiText& item = NextAs<UiText>(draw.items, used);
            item.text = text->text;  // an assignment keeps the string's capacity
            item.rect = rect;
            const float screenScale = canvas.ScaleFactor() * scaleBelowCanvas;
            const float own = text->GetTransform().LocalScale().y;
            item.stretch = text->stretchWhenScaled && own > 0 ? own : 1;
            const float drawn = text->fontSize * screenScale;
            // Raises a label that would come out too small: font size 20 at a screen scale of 0.4
            // is 8 pixels, so the factor is 1.5 and it is drawn at 12. A size of zero is left
            // alone and never divided by.
            const float floor = drawn > 0 && drawn < kSmallestTextPixels ? kSmallestTextPixels / drawn : 1;
            // Dividing by the stretch keeps the final size the same, since the backend enlarges
            // the picture by it again: 12 pixels at a stretch of 2 are rasterized at 6.
            item.pixelSize = drawn * floor / item.stretch;
            item.color = text->color;
            item.alignment = text->alignment;
            item.typeface = text->typeface;
            item.wrap = text->wrap;
            item.outlineWidth = text->outlineWidth * screenScale * floor / item.stretch;
            item.outlineColor = text->outlineColor;
            if (const TextContrast& forced = ForcedTextContrast(); forced.full) {
                // Above this luminance black reads better than white, below it white.
                constexpr float kMiddle = 0.179f;
                bool light = RelativeLuminance(text->color) > kMiddle;
                // Both colours keep the text's own alpha, so a fading label still fades along with
                // its rim.
                item.color = light ? Color{1, 1, 1, text->color.a} : Color{0, 0, 0, text->color.a};
                item.outlineColor = light ? Color{0, 0, 0, text->color.a} : Color{1, 1, 1, text->color.a};
                item.outlineWidth = std::max(item.outlineWidth, text->fontSize * forced.outlineShare * screenScale / item.stretch);
            }
        }
    }
    // Drops what a longer previous frame left behind the last item used.
    draw.items.resize(used);
}

const FrameDrawList& FrameCollector::Collect(glm::vec2 screenSize) {
    frame_.screenSize = screenSize;
    // The passes share their index with cameras_, and the canvas loop relies on that to find a
    // camera's pass.
    Camera::AllByDepth(cameras_);
    frame_.cameras.resize(cameras_.size());
    for (std::size_t i = 0; i < cameras_.size(); ++i) GatherPass(frame_.cameras[i], *cameras_[i], screenSize);

    canvasesUsed_.assign(cameras_.size(), 0);
    std::size_t overlays = 0;
    for (Canvas* canvas : ui::LayoutAll(screenSize)) {
        auto cam = std::find(cameras_.begin(), cameras_.end(), canvas->worldCamera);
        CanvasDraw* draw = nullptr;
        // A canvas whose camera is not among those gathered falls through to the overlays rather
        // than vanishing.
        if (!canvas->overlay && canvas->worldCamera && cam != cameras_.end()) {
            auto index = static_cast<std::size_t>(cam - cameras_.begin());
            draw = &Next(frame_.cameras[index].canvases, canvasesUsed_[index]);
            draw->screenToClip = CameraPlaneScreenToClip(*canvas->worldCamera, screenSize, canvas->planeDistance);
        } else {
            draw = &Next(frame_.overlayCanvases, overlays);
            draw->screenToClip = OverlayScreenToClip(screenSize);
        }
        draw->sortingOrder = canvas->sortingOrder;
        GatherCanvas(*draw, *canvas);
    }
    // Trimming waits until the last canvas is placed, because only then are the counts final.
    for (std::size_t i = 0; i < cameras_.size(); ++i) frame_.cameras[i].canvases.resize(canvasesUsed_[i]);
    frame_.overlayCanvases.resize(overlays);
    return frame_;
}

FrameDrawList CollectFrame(glm::vec2 screenSize) {
    FrameCollector collector;
    // Returned by value: the list is copied out before the collector that owns it goes away.
    return collector.Collect(screenSize);
}

}  // namespace kel
