/*
 * Builds the ball shop: a second camera, the panel with its title, grid and back button, and the
 * template for one item. The camera comes first, because the interface canvas is moved into its
 * view and every item's model anchor needs it. The grid and the template are then handed to
 * TUIShop, which fills the panel, and the panel is left hidden.
 */
#include "content/ui/ShopUi.h"

#include "content/generators/UiShapes.h"

#include "content/ui/InUseFrame.h"

#include "content/common/TowerMeasures.h"
#include "content/ui/UiModelAnchor.h"
#include "content/ui/Palette.h"
#include "content/ui/UiParts.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/ui/TUIShop.h"
#include "src/ui/TiaoUIscale.h"

namespace content {

namespace {

using glm::vec2;

using palette::kButton;
using palette::kCell;
using palette::kInUse;
using palette::kInk;
using palette::kShopBackdrop;

constexpr vec2 kTop{0.5f, 1};
constexpr vec2 kBottom{0.5f, 0};
// Three columns fit the narrowest canvas a tall phone gets (about 590 units).
constexpr vec2 kCellSize{170, 190};
constexpr float kCellCorner = 22;
constexpr float kCanvasPlane = 50;  // behind the models, which stand 10 in front of the camera

// Far from the tower, so its camera never frames anything of the game.
constexpr glm::vec3 kInterfaceCameraAt{1000, 0, 0};

// Besides making the camera, this changes the canvas it is given from an overlay to one drawn by
// that camera, which affects every panel on the canvas, not just the shop.
kel::Camera* BuildInterfaceCamera(kel::Scene& scene, kel::SceneObject* canvas) {
    kel::SceneObject* obj = scene.CreateObject("InterfaceCamera");
    obj->transform.SetPosition(kInterfaceCameraAt);
    auto* camera = obj->AddComponent<kel::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 6.4f;
    camera->nearClip = 0.3f;
    // The clip range must hold both the models at 10 and the canvas plane at 50; a plane moved
    // past 100 would vanish.
    camera->farClip = 100;
    camera->depth = 1;
    // Keeps the colours already drawn by the tower's camera; clearing them too would blank the
    // game behind the interface.
    camera->clearFlags = kel::Camera::ClearFlags::DepthOnly;
    // The mask has one bit per layer, so the layer number is shifted into place: layer 5 gives 32.
    camera->cullingMask = 1u << TUIShop::kInterfaceLayer;
    if (auto* ui = canvas->GetComponent<kel::Canvas>()) {
        ui->overlay = false;
        ui->worldCamera = camera;
        ui->planeDistance = kCanvasPlane;
    }
    return camera;
}

// The builder keeps the camera's pointer, so the camera must live as long as items are made from
// the template.
kel::TemplateRef ItemTemplate(kel::Camera* camera) {
    return kel::MakeTemplate("ShopItem", [camera](kel::SceneObject& root) {
        root.AddComponent<kel::RectTransform>()->SetSizeDelta(kCellSize);
        kel::Button* button = ui::DepthButton(&root, kCell, RoundedFace(kCellSize, kCellCorner), 6);
        auto* anchor = root.CreateChild("Item")->AddComponent<UiModelAnchor>();
        anchor->camera = camera;
        anchor->centre = {0.5f, 0.4f};
        anchor->share = 0.5f;
        // The span is a ball's diameter, taken from the shared radius so that it follows the
        // tower's measure.
        anchor->modelSpan = 2 * kBallRadius;
        kel::Text* label = ui::Label(ui::Place(ui::ButtonTop(*button), "Label", kBottom, {0, 32}, {160, 58}), "", 19, kInk);
        label->wrap = true;
        // The ball in use: a gold frame just outside the cell, over its lip.
        kel::SceneObject* frame = ui::Place(&root, "InUse", {0.5f, 0.5f}, {0, -3}, kCellSize + glm::vec2(10, 16));
        // The frame is 180 by 206 round a cell of 170 by 190. Moved down by 3, it stands out 5 at
        // the sides and top but 11 at the bottom, where the lip is. It is no raycast target, so
        // presses reach the button.
        ui::Paint(frame, kInUse, false)->sprite = RoundedFrame(kCellSize + glm::vec2(10, 16), kCellCorner + 5, 6);
        frame->SetActive(false);
        root.AddComponent<InUseFrame>()->frame = frame;
    });
}

kel::SceneObject* BuildGrid(kel::SceneObject* panel) {
    // Three columns need 3 * 170 + 2 * 12 = 534 units, which fits the width of 540. Widening cells
    // or gaps by more than 6 in all breaks that. Four rows take 796 of the 850 in height.
    kel::SceneObject* grid = ui::Place(panel, "grid", kTop, {0, -610}, {540, 850});
    auto* layout = grid->AddComponent<kel::GridLayout>();
    layout->columns = 3;
    layout->cellSize = kCellSize;
    layout->spacing = {12, 12};
    layout->childAlignment = kel::Alignment::UpperCenter;
    return grid;
}

}  // namespace

TUIShop* BuildShopPanel(kel::Scene& scene, kel::SceneObject* canvas) {
    kel::Camera* camera = BuildInterfaceCamera(scene, canvas);
    kel::SceneObject* panel = ui::Fill(canvas, "ShopPanel");
    ui::Paint(panel, kShopBackdrop, true);  // the tower behind takes no drags while the shop is open
    panel->AddComponent<TiaoUIscale>();
    auto* shop = panel->AddComponent<TUIShop>();

    ui::Display(ui::Caption(ui::Place(panel, "ShopTitle", kTop, {0, -110}, {520, 90}), "shop", 62, kInk));
    shop->grid = BuildGrid(panel);
    shop->shoupitem = ItemTemplate(camera);
    // Clear of the banner along the bottom edge.
    ui::PushButton(ui::Place(panel, "back", kBottom, {0, 165}, {300, 100}), kButton, "back", 44, kInk,
                   IconShape(ButtonIcon::Back));
    // Hidden last, once the shop has its grid and template, so that it is complete whenever it is
    // first shown.
    panel->SetActive(false);
    return shop;
}

}  // namespace content
