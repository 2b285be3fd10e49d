#include "engine/draw/FrameCollector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/SceneQuery.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/draw/UiGeometry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace kel {

namespace {

float Aspect(glm::vec2 screen) { return screen.y > 0 ? screen.x / screen.y : 1.0f; }

// The product of the local scales between a graphic and its canvas: text
// grows with the rects it is scaled with.
float ScaleBelowCanvas(const SceneObject& obj, const Canvas& canvas) {
    float scale = 1;
    for (const SceneObject* o = &obj; o && o != &canvas.Object(); o = o->Parent())
        scale *= std::abs(o->transform.LocalScale().y);
    return scale;
}

std::vector<UiItem> CanvasItems(const Canvas& canvas) {
    std::vector<UiItem> items;
    for (Graphic* g : ui::GraphicsInDrawOrder(canvas)) {
        if (g->color.a <= 0) continue;  // invisible, though it may still catch the pointer
        Rect rect = g->ScreenRect();
        if (auto* image = As<Image>(g)) {
            UiShape shape = ImageShape(*image, rect);
            if (!shape.vertices.empty()) items.push_back(std::move(shape));
        } else if (auto* text = As<Text>(g); text && !text->text.empty()) {
            float pixels = text->fontSize * canvas.ScaleFactor() * ScaleBelowCanvas(text->Object(), canvas);
            items.push_back(UiText{text->text, rect, pixels, text->color, text->alignment, text->wrap});
        }
    }
    return items;
}

CanvasDraw DrawOf(const Canvas& canvas, const glm::mat4& screenToClip) {
    return {canvas.sortingOrder, screenToClip, CanvasItems(canvas)};
}

void AddSprite(CameraPass& pass, const SpriteRenderer& r) {
    const Transform& t = r.GetTransform();
    const Sprite* sprite = r.sprite.get();
    glm::vec3 scale = t.LossyScale();
    BillboardDraw b;
    b.color = r.color;
    b.sortingOrder = r.sortingOrder;
    glm::vec2 pivot{0.5f, 0.5f};
    if (sprite) {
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
    b.size *= glm::vec2(std::abs(scale.x), std::abs(scale.y));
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

void SortBlended(CameraPass& pass) {
    for (BillboardDraw& b : pass.blended) b.viewDepth = -(pass.view * glm::vec4(b.center, 1)).z;
    std::stable_sort(pass.blended.begin(), pass.blended.end(), [](const BillboardDraw& a, const BillboardDraw& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.viewDepth > b.viewDepth;
    });
}

struct SceneDrawables {
    std::vector<MeshRenderer*> meshes = EnabledComponents<MeshRenderer>();
    std::vector<SpriteRenderer*> sprites = EnabledComponents<SpriteRenderer>();
    std::vector<ParticleSystem*> particles = EnabledComponents<ParticleSystem>();
};

CameraPass PassFor(const Camera& camera, const SceneDrawables& scene, glm::vec2 screenSize) {
    CameraPass pass;
    pass.background = camera.background;
    pass.backgroundShade = camera.backgroundShade;
    pass.shadeFrom = camera.shadeFrom;
    pass.clearFlags = camera.clearFlags;
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix(Aspect(screenSize));
    const Transform& t = camera.GetTransform();
    pass.right = t.Right();
    pass.up = t.Up();
    for (MeshRenderer* r : scene.meshes)
        if (r->mesh && r->material && camera.Sees(r->Object().layer)) {
            glm::mat4 model = r->GetTransform().LocalToWorld();
            pass.opaque.push_back({r->mesh, r->material, model, -(pass.view * model[3]).z});
        }
    std::stable_sort(pass.opaque.begin(), pass.opaque.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth < b.viewDepth; });
    for (SpriteRenderer* r : scene.sprites)
        if (camera.Sees(r->Object().layer)) AddSprite(pass, *r);
    for (ParticleSystem* p : scene.particles)
        if (camera.Sees(p->Object().layer)) AddParticles(pass, *p);
    SortBlended(pass);
    return pass;
}

}  // namespace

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
    float d = std::clamp(distance, nearest + (farthest - nearest) * 0.001f, farthest - (farthest - nearest) * 0.001f);
    float halfHeight = camera.orthographic ? camera.orthographicSize
                                           : d * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    float halfWidth = halfHeight * Aspect(screenSize);
    // Screen pixels -> clip of the screen (-1..1) -> the view-space plane at depth d.
    glm::mat4 toPlane(1);
    toPlane[0][0] = halfWidth;
    toPlane[1][1] = halfHeight;
    toPlane[3] = glm::vec4(0, 0, -d, 1);
    return camera.ProjectionMatrix(Aspect(screenSize)) * toPlane * OverlayScreenToClip(screenSize);
}

FrameDrawList CollectFrame(glm::vec2 screenSize) {
    FrameDrawList frame;
    frame.screenSize = screenSize;
    std::vector<Camera*> cameras = Camera::AllByDepth();
    SceneDrawables scene;
    for (Camera* c : cameras) frame.cameras.push_back(PassFor(*c, scene, screenSize));

    for (Canvas* canvas : ui::LayoutAll(screenSize)) {
        auto cam = std::find(cameras.begin(), cameras.end(), canvas->worldCamera);
        if (!canvas->overlay && canvas->worldCamera && cam != cameras.end()) {
            auto& pass = frame.cameras[static_cast<std::size_t>(cam - cameras.begin())];
            pass.canvases.push_back(
                DrawOf(*canvas, CameraPlaneScreenToClip(*canvas->worldCamera, screenSize, canvas->planeDistance)));
        } else {
            frame.overlayCanvases.push_back(DrawOf(*canvas, OverlayScreenToClip(screenSize)));
        }
    }
    return frame;
}

}  // namespace kel
