#include "content/ui/PushPanel.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/push/XPush.h"
#include "src/ui/TiaoUIScaleCanvas.h"

namespace content {

namespace {

constexpr int kAboveEveryPanel = 100;
constexpr kel::Color kDim = kel::Hex(0x000000, 0.6f);
constexpr kel::Color kPlaceholder = kel::Hex(0x4f5d75);  // the picture until a promotion picture arrives
constexpr kel::Color kClose = kel::Hex(0xef8354);
constexpr glm::vec2 kPictureSize{560, 840};

kel::SceneObject* BuildCanvas(kel::Scene& scene) {
    kel::SceneObject* root = scene.CreateObject("PushCanvas");
    kel::KeepAlive(root);
    root->AddComponent<kel::Canvas>()->sortingOrder = kAboveEveryPanel;
    auto* scaler = root->AddComponent<kel::CanvasScaler>();
    scaler->mode = kel::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    scaler->matchWidthOrHeight = 0;
    root->AddComponent<TiaoUIScaleCanvas>();
    return root;
}

kel::SceneObject* Element(kel::SceneObject* parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size) {
    kel::SceneObject* obj = parent->CreateChild(name);
    obj->AddComponent<kel::RectTransform>()->SetAnchoredRect(anchor, position, size);
    return obj;
}

// A face that catches the pointer and calls `handler` of the push behaviour.
kel::Image* Pressable(kel::SceneObject* obj, kel::Color face, XPush* push, void (XPush::*handler)()) {
    auto* image = obj->AddComponent<kel::Image>();
    image->color = face;
    obj->AddComponent<kel::Button>()->onClick.Add(push, [push, handler] { (push->*handler)(); });
    return image;
}

void AddCloseMark(kel::SceneObject* button) {
    kel::SceneObject* mark = button->CreateChild("Label");
    mark->AddComponent<kel::RectTransform>()->Stretch();
    auto* label = mark->AddComponent<kel::Text>();
    label->text = std::string(1, 'X');
    label->fontSize = 40;
    label->alignment = kel::Alignment::MiddleCenter;
    label->raycastTarget = false;
}

}  // namespace

void BuildPushPanel(kel::Scene& scene) {
    kel::SceneObject* canvas = BuildCanvas(scene);
    // On the canvas, not the panel: hiding the panel must not stop the routine.
    auto* push = canvas->AddComponent<XPush>();

    // A full-screen dim that also keeps presses from reaching the game below.
    kel::SceneObject* panel = canvas->CreateChild("pushgo");
    panel->AddComponent<kel::RectTransform>()->Stretch();
    panel->AddComponent<kel::Image>()->color = kDim;
    panel->SetActive(false);
    push->pushgo = panel;

    kel::SceneObject* picture = Element(panel, "MainImg", {0.5f, 0.5f}, {0, 0}, kPictureSize);
    push->MainImg = Pressable(picture, kel::Color{1, 1, 1, 1}, push, &XPush::OnClick);
    push->MainImg->sprite = kel::MakeSprite(kel::SolidTexture("PushPlaceholder", 2, 3, kPlaceholder));
    push->MainImg->preserveAspect = true;

    // In the screen's corner: the picture keeps its own shape inside its box.
    kel::SceneObject* close = Element(panel, "PushClose", {1, 1}, {-70, -70}, {80, 80});
    Pressable(close, kClose, push, &XPush::OnClose);
    AddCloseMark(close);
}

}  // namespace content
