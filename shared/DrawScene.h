#pragma once
// Small scenes for the drawing tests: a camera, a unit quad mesh, a canvas
// with a scaler, images and labels, each one call.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kel::testing {

// A square of side `size` in the XY plane facing -Z (towards a camera behind it):
// seen from there its corners run clockwise, as front faces do.
inline MeshRef QuadMesh(float size = 1) {
    auto mesh = std::make_shared<Mesh>();
    float h = size / 2;
    mesh->positions = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    mesh->normals.assign(4, glm::vec3(0, 0, -1));
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

// A camera at (0, 0, -10) looking along +Z at the origin.
inline Camera* MakeCamera(const std::string& name, Color background, float depth = 0, bool orthographic = true) {
    SceneObject* obj = CreateObject(name);
    obj->transform.SetLocalPosition({0, 0, -10});
    auto* cam = obj->AddComponent<Camera>();
    cam->background = background;
    cam->depth = depth;
    cam->orthographic = orthographic;
    cam->orthographicSize = 5;
    return cam;
}

inline MeshRenderer* MakeQuad(const std::string& name, std::shared_ptr<Material> material, glm::vec3 at, float size,
                              int layer = 0, MeshRef mesh = nullptr) {
    SceneObject* obj = CreateObject(name);
    obj->layer = layer;
    obj->transform.SetLocalPosition(at);
    auto* r = obj->AddComponent<MeshRenderer>();
    r->mesh = mesh ? mesh : QuadMesh(size);
    r->material = std::move(material);
    return r;
}

// A root canvas scaled to the 720 x 1280 reference.
inline Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    SceneObject* obj = CreateObject(name);
    auto* canvas = obj->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    obj->AddComponent<CanvasScaler>();
    obj->AddComponent<RectTransform>()->Stretch();
    return canvas;
}

// A child rect anchored at the canvas centre: `center` from it (canvas units, y up), of `size`.
inline SceneObject* MakeRect(Canvas& canvas, const std::string& name, glm::vec2 center, glm::vec2 size) {
    SceneObject* obj = CreateObject(name, &canvas.Object());
    obj->AddComponent<RectTransform>()->SetAnchoredRect({0.5f, 0.5f}, center, size);
    return obj;
}

inline Image* MakeImage(Canvas& canvas, const std::string& name, glm::vec2 center, glm::vec2 size, Color color) {
    auto* image = MakeRect(canvas, name, center, size)->AddComponent<Image>();
    image->color = color;
    return image;
}

inline Text* MakeText(Canvas& canvas, const std::string& name, glm::vec2 center, glm::vec2 size, std::string text,
                      int fontSize, Color color) {
    auto* label = MakeRect(canvas, name, center, size)->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = Alignment::MiddleCenter;
    return label;
}

}  // namespace kel::testing
