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
#include "engine/ui/Image.h"
#include "content/generators/UiShapes.h"
#include "content/ui/Palette.h"
#include "content/ui/UiParts.h"
#include "src/push/XPush.h"

namespace content {

namespace {

constexpr int kAboveEveryPanel = 100;
constexpr glm::vec2 kPictureSize{560, 840};

// A face that catches the pointer and calls `handler` of the push behaviour.
kel::Image* Pressable(kel::SceneObject* obj, kel::Color face, XPush* push, void (XPush::*handler)()) {
    ui::Pressable(obj, face)->onClick.Add(push, [push, handler] { (push->*handler)(); });
    return obj->GetComponent<kel::Image>();
}

}  // namespace

void BuildPushPanel(kel::Scene& scene) {
    // Kept for the run: the promotion's routine outlives the tower's reloads.
    kel::SceneObject* canvas = ui::Canvas(scene, "PushCanvas", kAboveEveryPanel, ui::CanvasLife::Run);
    // On the canvas, not the panel: hiding the panel must not stop the routine.
    auto* push = canvas->AddComponent<XPush>();

    // A full-screen dim that also keeps presses from reaching the game below.
    kel::SceneObject* panel = ui::Fill(canvas, "pushgo");
    ui::Paint(panel, palette::kPromotionDim, true);
    panel->SetActive(false);
    push->pushgo = panel;

    kel::SceneObject* picture = ui::Place(panel, "MainImg", {0.5f, 0.5f}, {0, 0}, kPictureSize);
    push->MainImg = Pressable(picture, kel::Color{1, 1, 1, 1}, push, &XPush::OnClick);
    push->MainImg->sprite = kel::MakeSprite(kel::SolidTexture("PushPlaceholder", 2, 3, palette::kPlaceholder));
    push->MainImg->preserveAspect = true;

    // In the screen's corner: the picture keeps its own shape inside its box.
    kel::SceneObject* close = ui::Place(panel, "PushClose", {1, 1}, {-70, -70}, {80, 80});
    kel::Button* closing = ui::DepthButton(close, palette::kButton, Disc(), 6);
    closing->onClick.Add(push, [push] { push->OnClose(); });
    ui::Display(ui::Label(ui::Fill(ui::ButtonTop(*closing), "Label"), "X", 40, palette::kMarkInk));
}

}  // namespace content
