/*
 * Projects a point of the parent's screen rect back through an orthographic camera into world
 * space, then takes position, scale and rotation from that camera on each late update. Only the
 * sway clock carries over between frames.
 */
#include "content/ui/UiModelAnchor.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace content {

void UiModelAnchor::LateUpdate() {
    kel::SceneObject* parent = Object().Parent();
    kel::RectTransform* rect = parent ? kel::RectOf(*parent) : nullptr;
    float w = static_cast<float>(kel::Screen::Width()), h = static_cast<float>(kel::Screen::Height());
    if (!camera || !rect || w <= 0 || h <= 0) return;
    kel::Rect onScreen = rect->ScreenRect();
    if (onScreen.height <= 0) return;  // not laid out yet

    glm::vec2 pixel = onScreen.Min() + onScreen.Size() * centre;
    // Pixel y grows downward and clip-space y upward, hence the flip: y 320 on a 1280-pixel screen
    // gives 0.5.
    glm::vec2 ndc{pixel.x / w * 2 - 1, 1 - pixel.y / h * 2};
    float halfHeight = camera->orthographicSize, halfWidth = halfHeight * w / h;
    const kel::Transform& eye = camera->GetTransform();
    kel::Transform& t = GetTransform();
    t.SetPosition(eye.Position() + eye.Right() * (ndc.x * halfWidth) + eye.Up() * (ndc.y * halfHeight) +
                  eye.Forward() * depth);

    // With h 1280 and orthographicSize 5 a unit covers 128 pixels, so a 256-pixel rect with the
    // default share and modelSpan gives scale 2.
    float pixelsPerUnit = h / (2 * halfHeight);
    t.SetLocalScale(glm::vec3(share * onScreen.height / pixelsPerUnit / modelSpan));
    clock_ += kel::Time::UnscaledDeltaTime();
    float sway = swayDegrees * std::sin(clock_ * 0.9f);
    t.SetRotation(eye.Rotation() * glm::angleAxis(glm::radians(sway), glm::vec3(0, 1, 0)));
}

}  // namespace content
