/*
 * Builds the tower scene's whole interface in code. BuildTowerUi makes the canvas, puts the
 * UIManager on it, then adds full-screen layers from the drag surface at the bottom to the menu
 * buttons on top, so the order of creation matters. Panel builders return the panel object or its
 * controller, which is stored in the UIManager, and click handlers call back into that manager.
 * Small helpers do the repeated work of creating a child, giving it a rectangle and adding its
 * graphics.
 */
#include "content/TowerUi.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/game/TiaoTiaoMoveController.h"
#include "src/localization/TiaoLocalizationText.h"
#include "src/ui/TUIGameIn.h"
#include "src/ui/TUIGameOver.h"
#include "src/ui/UIManager.h"

namespace {

using glm::vec2;

// Palette: light labels over the tower, warm buttons.
constexpr kel::Color kInk = kel::Hex(0xffffff);
constexpr kel::Color kShadowInk = kel::Hex(0x2b2d42);
constexpr kel::Color kButton = kel::Hex(0xef8354);
constexpr kel::Color kMenuButton = kel::Hex(0x4f5d75);
constexpr kel::Color kDim = kel::Hex(0x000000, 0.45f);
constexpr kel::Color kBarBack = kel::Hex(0xffffff, 0.35f);
constexpr kel::Color kBarFill = kel::Hex(0xffd166);
constexpr kel::Color kRevive = kel::Hex(0x06d6a0);

// Anchors are fractions of the parent's size with y pointing up, so a row hung from kTop needs a
// negative y and one standing on kBottom a positive y.
constexpr vec2 kTop{0.5f, 1};
constexpr vec2 kMiddle{0.5f, 0.5f};
constexpr vec2 kBottom{0.5f, 0};

// The position is an offset from the anchor point in canvas units, not screen pixels; BuildCanvas
// sets the scale between the two.
kel::SceneObject* Element(kel::SceneObject* parent, const char* name, vec2 anchor, vec2 position, vec2 size) {
    kel::SceneObject* obj = parent->CreateChild(name);
    obj->AddComponent<kel::RectTransform>()->SetAnchoredRect(anchor, position, size);
    return obj;
}

kel::SceneObject* FullScreen(kel::SceneObject* parent, const char* name) {
    kel::SceneObject* obj = parent->CreateChild(name);
    obj->AddComponent<kel::RectTransform>()->Stretch();
    return obj;
}

// Decoration only: the pointer passes through to what lies below.
kel::Image* Picture(kel::SceneObject* obj, kel::Color color) {
    auto* image = obj->AddComponent<kel::Image>();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

kel::Text* Label(kel::SceneObject* obj, std::string text, int fontSize, kel::Color color = kInk) {
    auto* label = obj->AddComponent<kel::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = kel::Alignment::MiddleCenter;
    // Captions lie over button faces, so one that took the pointer would keep the press from the
    // face below.
    label->raycastTarget = false;
    return label;
}

// A label that follows the player's language; the key doubles as its text
// until the table answers.
kel::Text* LocalizedLabel(kel::SceneObject* obj, const char* key, int fontSize, kel::Color color = kInk) {
    kel::Text* label = Label(obj, key, fontSize, color);
    obj->AddComponent<TiaoLocalizationText>()->key = key;
    return label;
}

// A button whose face catches the pointer, with a localized caption.
kel::Button* MakeButton(kel::SceneObject* parent, const char* name, vec2 anchor, vec2 position, vec2 size,
                        kel::Color face, const char* key, int fontSize) {
    kel::SceneObject* obj = Element(parent, name, anchor, position, size);
    // Unlike Picture, this leaves raycastTarget at its default, because the face has to receive
    // the press.
    obj->AddComponent<kel::Image>()->color = face;
    auto* button = obj->AddComponent<kel::Button>();
    // A null key leaves the button without a caption and fontSize unused; the sound button does
    // this and adds two captions of its own.
    if (key) LocalizedLabel(FullScreen(obj, "Label"), key, fontSize);
    return button;
}

kel::SceneObject* BuildCanvas(kel::Scene& scene) {
    kel::SceneObject* root = scene.CreateObject("Canvas");
    root->AddComponent<kel::Canvas>();
    auto* scaler = root->AddComponent<kel::CanvasScaler>();
    scaler->mode = kel::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // On a screen 1080 pixels wide one unit is 1.5 pixels, so at 1080x2400 the canvas is 720 by
    // 1600 units: taller screens gain height and the widths stay as laid out.
    scaler->referenceResolution = {720, 1280};
    scaler->matchWidthOrHeight = 0;  // portrait: the width decides, rows keep their spacing
    return root;
}

// Transparent but a raycast target: every press that no button takes starts a drag here.
void BuildDragSurface(kel::SceneObject* canvas) {
    kel::SceneObject* surface = FullScreen(canvas, "DragSurface");
    surface->AddComponent<kel::Image>()->color = kel::Color{0, 0, 0, 0};
    surface->AddComponent<TiaoTiaoMoveController>();
}

// A number in a round badge beside the progress bar, its caption above.
kel::Text* Badge(kel::SceneObject* panel, const char* name, const char* captionKey, float x) {
    LocalizedLabel(Element(panel, (std::string(name) + "Caption").c_str(), kTop, {x, -48}, {160, 34}), captionKey,
                   24);
    // Object names derive from the one passed in: "txtLevel" gives "txtLevelCaption" and
    // "txtLevelBadge", while the object holding the number is plain "txtLevel".
    kel::SceneObject* badge = Element(panel, (std::string(name) + "Badge").c_str(), kTop, {x, -100}, {72, 72});
    Picture(badge, kBarFill);
    // Dark ink, since the default white would be hard to read on the light badge.
    return Label(FullScreen(badge, name), "1", 34, kShadowInk);
}

TUIGameIn* BuildInGamePanel(kel::SceneObject* canvas) {
    kel::SceneObject* panel = FullScreen(canvas, "InGamePanel");
    auto* gameIn = panel->AddComponent<TUIGameIn>();

    gameIn->txtLevel = Badge(panel, "txtLevel", "level", -250);
    gameIn->txtStage = Badge(panel, "txtStage", "stage", 250);

    kel::SceneObject* bar = Element(panel, "ProgressBar", kTop, {0, -100}, {380, 26});
    // Created before the fill, so the fill is drawn over it.
    Picture(FullScreen(bar, "Background"), kBarBack);
    kel::SceneObject* fill = FullScreen(bar, "Fill");
    Picture(fill, kBarFill);
    auto* slider = bar->AddComponent<kel::Slider>();
    // With this range the slider's value is a fraction of the bar: 0.25 fills a quarter of it.
    slider->minValue = 0;
    slider->maxValue = 1;
    slider->fillRect = kel::RectOf(*fill);
    gameIn->slider = slider;

    // The full-bar marker sits on the bar's right end, over the stage badge's edge.
    kel::SceneObject* end = Element(bar, "end", {1, 0.5f}, {0, 0}, {40, 40});
    Picture(end, kRevive);
    // Starts hidden; TUIGameIn gets the pointer so that it can reach the marker while it is
    // inactive.
    end->SetActive(false);
    gameIn->end = end;

    gameIn->txtScore = Label(Element(panel, "txtScore", kTop, {0, -215}, {520, 120}), "0", 96);
    return gameIn;
}

// Left active, unlike the level-up and game-over panels, so it shows as soon as the scene is
// built.
kel::SceneObject* BuildStartPanel(kel::SceneObject* canvas) {
    kel::SceneObject* panel = FullScreen(canvas, "StartPanel");
    LocalizedLabel(Element(panel, "Title", kMiddle, {0, 300}, {660, 130}), "title", 96);
    LocalizedLabel(Element(panel, "StartHint", kBottom, {0, 330}, {660, 60}), "starthint", 38);
    return panel;
}

kel::SceneObject* BuildLevelUpPanel(kel::SceneObject* canvas, UIManager* ui) {
    kel::SceneObject* panel = FullScreen(canvas, "LevelUpPanel");
    Picture(FullScreen(panel, "Dim"), kDim);  // drags still turn the tower behind it
    LocalizedLabel(Element(panel, "LevelCompleteText", kMiddle, {0, 200}, {660, 110}), "levelcomplete", 68);
    kel::Button* next = MakeButton(panel, "ContinueButton", kMiddle, {0, -20}, {340, 110}, kButton, "continue", 44);
    // The handler holds a raw pointer to the UIManager, so the manager must still exist whenever
    // the button can be clicked. It sits on the canvas above this panel.
    next->onClick.Add(ui, [ui] { ui->OnClickLevelUp(); });
    // Switched off only after its children and handler are in place.
    panel->SetActive(false);
    return panel;
}

TUIGameOver* BuildGameOverPanel(kel::SceneObject* canvas) {
    kel::SceneObject* panel = FullScreen(canvas, "GameOverPanel");
    auto* gameOver = panel->AddComponent<TUIGameOver>();
    Picture(FullScreen(panel, "Dim"), kDim);
    LocalizedLabel(Element(panel, "GameOverTitle", kMiddle, {0, 340}, {660, 100}), "gameover", 64);
    gameOver->dones = Label(Element(panel, "DoneText", kMiddle, {0, 240}, {660, 70}), "", 46);

    // The revive offer: a round face inside the countdown ring.
    kel::SceneObject* relife = Element(panel, "RelifeButton", kMiddle, {0, 10}, {260, 260});
    // The ring comes first so that the face covers its middle: 260 across against 220 leaves a
    // band 20 units wide showing all round.
    auto* ring = Picture(FullScreen(relife, "Tprogress"), kBarFill);
    ring->fillMethod = kel::Image::FillMethod::Radial360;
    gameOver->Tprogress = ring;
    kel::SceneObject* face = Element(relife, "Face", kMiddle, {0, 0}, {220, 220});
    // Of the graphics in this offer only the face takes the pointer, as the ring and the label
    // have raycastTarget off. The Button is on the parent object, so its presses come through this
    // child.
    face->AddComponent<kel::Image>()->color = kRevive;
    LocalizedLabel(FullScreen(face, "Label"), "revive", 46);
    gameOver->relife = relife->AddComponent<kel::Button>();

    // Like relife, this button gets no handler here; TUIGameOver receives the pointer.
    gameOver->home = MakeButton(panel, "HomeButton", kMiddle, {0, -230}, {340, 110}, kButton, "home", 44);
    panel->SetActive(false);
    return gameOver;
}

kel::SceneObject* BuildButtonsPanel(kel::SceneObject* canvas, UIManager* ui) {
    kel::SceneObject* panel = FullScreen(canvas, "ButtonsPanel");
    // The four buttons are 150 wide with centres 170 apart, at -255, -85, 85 and 255, which leaves
    // 20 units between neighbours. A wider button needs new positions too.
    const vec2 size{150, 110};
    kel::Button* sound = MakeButton(panel, "SoundButton", kBottom, {-255, 150}, size, kMenuButton, nullptr, 0);
    // Both captions fill the same button face, and the UIManager holds both objects so that it can
    // switch between them.
    ui->soundOn = FullScreen(&sound->Object(), "soundOn");
    LocalizedLabel(ui->soundOn, "soundon", 26);
    ui->soundOff = FullScreen(&sound->Object(), "soundOff");
    LocalizedLabel(ui->soundOff, "soundoff", 26);
    sound->onClick.Add(ui, [ui] { ui->OnClickSound(); });

    MakeButton(panel, "LikeButton", kBottom, {-85, 150}, size, kMenuButton, "like", 30)
        ->onClick.Add(ui, [ui] { ui->OnClickGood(); });
    MakeButton(panel, "GameCenterButton", kBottom, {85, 150}, size, kMenuButton, "ranking", 30)
        ->onClick.Add(ui, [ui] { ui->OnClickGameCenter(); });
    MakeButton(panel, "ShopButton", kBottom, {255, 150}, size, kMenuButton, "shop", 30)
        ->onClick.Add(ui, [ui] { ui->OnClickShop(); });
    return panel;
}

}  // namespace

void BuildTowerUi(kel::Scene& scene) {
    kel::SceneObject* canvas = BuildCanvas(scene);
    // Made before the panels because BuildLevelUpPanel and BuildButtonsPanel capture this pointer
    // in their click handlers.
    auto* ui = canvas->AddComponent<UIManager>();
    // Added before every panel so that buttons lie above it and get the press first; placed later,
    // it would cover them.
    BuildDragSurface(canvas);
    ui->InGamePanel = BuildInGamePanel(canvas);
    ui->StartPanel = BuildStartPanel(canvas);
    ui->LevelUpPanel = BuildLevelUpPanel(canvas, ui);
    ui->GameOverPanel = BuildGameOverPanel(canvas);
    // Last, so the menu stays pressable over the game-over panel.
    ui->ButtonsPanel = BuildButtonsPanel(canvas, ui);
}
