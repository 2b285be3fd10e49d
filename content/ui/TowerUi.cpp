#include "content/ui/TowerUi.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "content/ui/BestCaption.h"
#include "content/ui/ButtonFeel.h"
#include "content/files/GeneratedAssets.h"
#include "content/generators/UiShapes.h"
#include "content/ui/GameOverScores.h"
#include "content/ui/LevelCompleteTexts.h"
#include "content/ui/LevelScoreCount.h"
#include "content/ui/LevelUpCelebration.h"
#include "content/ui/NextLevelLabel.h"
#include "content/ui/ComfortUi.h"
#include "content/ui/LongPress.h"
#include "content/ui/ShopUi.h"
#include "content/ui/StartPictures.h"
#include "content/ui/Outline.h"
#include "content/ui/Palette.h"
#include "content/ui/ProgressFill.h"
#include "content/ui/UiParts.h"
#include "engine/core/Color.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "src/game/TiaoTiaoMoveController.h"
#include "src/ui/TUIGameIn.h"
#include "src/ui/TUIGameOver.h"
#include "src/ui/TiaoUIScaleCanvas.h"
#include "src/ui/UIManager.h"

namespace content {

namespace {

using glm::vec2;

using palette::kBarBack;
using palette::kBarFill;
using palette::kBarRim;
using palette::kButton;
using palette::kDim;
using palette::kInk;
using palette::kMenuButton;
using palette::kRevive;
using palette::kShadowInk;

constexpr vec2 kTop{0.5f, 1};
constexpr vec2 kMiddle{0.5f, 0.5f};
constexpr vec2 kBottom{0.5f, 0};

namespace parts = content::ui;

// A button whose face catches the pointer, with a localized caption.
kel::Button* MakeButton(kel::SceneObject* parent, const char* name, vec2 anchor, vec2 position, vec2 size,
                        kel::Color face, const char* key, int fontSize, ButtonIcon icon) {
    return parts::PushButton(parts::Place(parent, name, anchor, position, size), face, key, fontSize, kInk,
                             IconShape(icon));
}

// Transparent but a raycast target: every press that no button takes starts a drag here.
void BuildDragSurface(kel::SceneObject* canvas) {
    kel::SceneObject* surface = parts::Fill(canvas, "DragSurface");
    surface->AddComponent<kel::Image>()->color = kel::Color{0, 0, 0, 0};
    surface->AddComponent<TiaoTiaoMoveController>();
}

// Every panel keeps within this width, so the narrowest phones (a canvas of
// about 576 units when the height decides) show it whole.
constexpr float kContentWidth = 540;

// A number in a round badge at one end of the progress bar.
kel::Text* Badge(kel::SceneObject* panel, const std::string& name, float x) {
    kel::SceneObject* badge = parts::Place(panel, name + "Badge", kTop, {x, -70}, {76, 76});
    parts::Paint(badge, kBarFill, false)->sprite = Disc();
    return parts::Display(parts::Label(parts::Fill(badge, name), "1", 34, kShadowInk));
}

// The current level on the left, the next on the right, the bar between;
// under it the stage figure with its caption; the score below.
TUIGameIn* BuildInGamePanel(kel::SceneObject* canvas) {
    kel::SceneObject* panel = parts::Fill(canvas, "InGamePanel");
    auto* gameIn = panel->AddComponent<TUIGameIn>();

    gameIn->txtLevel = Badge(panel, "txtLevel", -215);
    content::FollowWithNextLevel(gameIn->txtLevel, Badge(panel, "txtNextLevel", 215));

    // A pill: a light rim (seen on dark sets) round a dark track (seen on light
    // ones), and a fill with round ends that eases as rings go by.
    constexpr vec2 kBar{320, 24};
    constexpr float kEnd = kBar.y / 2;
    kel::SceneObject* bar = parts::Place(panel, "ProgressBar", kTop, {0, -70}, kBar);
    parts::Paint(parts::Place(bar, "Rim", kMiddle, {0, 0}, kBar + vec2(6)), kBarRim, false)->sprite =
        RoundedFace(kBar + vec2(6), kEnd + 3);
    parts::Paint(parts::Fill(bar, "Background"), kBarBack, false)->sprite = RoundedFace(kBar, kEnd);
    kel::SceneObject* fill = parts::Fill(bar, "Fill");
    kel::SceneObject* body = parts::Fill(fill, "Body");
    kel::RectOf(*body)->SetOffsetMin({kEnd, 0});
    kel::RectOf(*body)->SetOffsetMax({-kEnd, 0});
    parts::Paint(body, kBarFill, false);
    parts::Paint(parts::Place(fill, "LeftEnd", {0, 0.5f}, {kEnd, 0}, vec2(kBar.y)), kBarFill, false)->sprite = Disc();
    parts::Paint(parts::Place(fill, "RightEnd", {1, 0.5f}, {-kEnd, 0}, vec2(kBar.y)), kBarFill, false)->sprite = Disc();
    auto* slider = bar->AddComponent<kel::Slider>();
    slider->minValue = 0;
    slider->maxValue = 1;
    slider->fillRect = kel::RectOf(*fill);
    gameIn->slider = slider;
    auto* eased = bar->AddComponent<content::ProgressFill>();
    eased->slider = slider;
    eased->minShare = kBar.y / kBar.x;

    // Level complete shows the bar full at once.
    kel::SceneObject* full = parts::Fill(bar, "Full");
    parts::Paint(full, kBarFill, false)->sprite = RoundedFace(kBar, kEnd);
    full->SetActive(false);

    // The full-bar marker sits on the bar's right end, over the next level's badge edge.
    kel::SceneObject* end = parts::Place(bar, "end", {1, 0.5f}, {0, 0}, {40, 40});
    parts::Paint(end, kRevive, false)->sprite = Disc();
    end->SetActive(false);
    gameIn->end = end;

    // Light labels over the tower, outlined dark: they read on every colour set.
    // The stage figure counts the rings between the top ring and the last.
    gameIn->txtStage = parts::Display(
        parts::Label(parts::Place(panel, "txtStage", kTop, {-140, -128}, {70, 36}), "1", 30, kInk));
    gameIn->txtStage->alignment = kel::Alignment::MiddleRight;
    content::Outline(*gameIn->txtStage);
    kel::Text* stageCaption =
        parts::Caption(parts::Place(panel, "txtStageCaption", kTop, {75, -128}, {340, 36}), "stage", 24, kInk);
    stageCaption->alignment = kel::Alignment::MiddleLeft;
    // One line beside its figure: a wrapped second line would stand apart
    // from the number (a landscape column rounds it to a pixel size a little
    // wider than the box).
    stageCaption->wrap = false;
    content::Outline(*parts::Display(stageCaption));

    gameIn->txtScore = parts::Display(
        parts::Label(parts::Place(panel, "txtScore", kTop, {0, -210}, {kContentWidth, 120}), "0", 96, kInk));
    content::Outline(*gameIn->txtScore);
    gameIn->txtScore->stretchWhenScaled = true;  // its pop
    return gameIn;
}

// A localized line, outlined so it reads over the tower without a plate
// (the build's picture of it stands over it: StartPictures.h).
void StartLine(kel::SceneObject* panel, const char* name, const char* key, vec2 anchor, vec2 position, vec2 size,
               int fontSize) {
    kel::SceneObject* holder = parts::Place(panel, std::string(name) + "Holder", anchor, position, size);
    content::Outline(*parts::Display(parts::Caption(parts::Fill(holder, name), key, fontSize, kInk)));
}

// Below the ball, so the first bounces stay in view.
kel::SceneObject* BuildStartPanel(kel::SceneObject* canvas) {
    kel::SceneObject* panel = parts::Fill(canvas, "StartPanel");
    // Under the score the home screen shows: the best so far.
    kel::SceneObject* best = parts::Place(panel, "Best", kTop, {0, -290}, {300, 40});
    best->AddComponent<content::BestCaption>();
    content::Outline(*parts::Display(
        parts::Caption(parts::Place(best, "BestCaption", kMiddle, {0, 0}, {300, 40}), "best", 30, kInk)));
    StartLine(panel, "Title", "title", kMiddle, {0, -90}, {kContentWidth, 150}, 96);
    StartLine(panel, "StartHint", "starthint", kBottom, {0, 330}, {kContentWidth, 72}, 38);
    content::AddStartPictures(panel);
    return panel;
}

// All below the ball, which keeps bouncing on the last ring: the title, the
// level's points counting up, Continue (where it always was: recorded runs
// press it there) and the next level under it. Placed by shares of the
// screen's height, so on a tall phone they spread down it as on a short one.
kel::SceneObject* BuildLevelUpPanel(kel::SceneObject* canvas, UIManager* ui) {
    kel::SceneObject* panel = parts::Fill(canvas, "LevelUpPanel");
    parts::Paint(parts::Fill(panel, "Dim"), kDim, false);  // drags still turn the tower behind it
    auto at = [](float share) { return vec2(0.5f, share); };
    kel::SceneObject* title = parts::Place(panel, "LevelCompleteText", at(0.62f), {0, 0}, {kContentWidth, 100});
    content::Outline(*parts::Display(parts::Label(title, content::LevelCompleteTitle(1), 54, kInk)));
    kel::SceneObject* pointsCaption = parts::Place(panel, "LevelScoreCaption", at(0.555f), {0, 0}, {kContentWidth, 40});
    content::Outline(*parts::Caption(pointsCaption, "levelscore", 30, kInk));
    kel::SceneObject* points = parts::Place(panel, "LevelScore", at(0.497f), {0, 0}, {kContentWidth, 110});
    auto* count = panel->AddComponent<content::LevelScoreCount>();
    count->number = parts::Display(parts::Label(points, "0", 96, kBarFill));
    content::Outline(*count->number);
    count->number->stretchWhenScaled = true;

    kel::SceneObject* ripple = parts::Place(panel, "ContinueRipple", kMiddle, {0, -140}, {340, 110});
    parts::Paint(ripple, {1, 1, 1, 0}, false)->sprite = RoundedFace({340, 110}, 55);  // the pill of Continue
    kel::Button* next = MakeButton(panel, "ContinueButton", kMiddle, {0, -140}, {340, 110}, kButton, "continue", 44, ButtonIcon::Play);
    next->onClick.Add(ui, [ui] { ui->OnClickLevelUp(); });

    kel::SceneObject* nextLine = parts::Place(panel, "NextLevelText", at(0.31f), {0, 0}, {kContentWidth, 50});
    auto* texts = panel->AddComponent<content::LevelCompleteTexts>();
    texts->title = title->GetComponent<kel::Text>();
    texts->next = parts::Label(nextLine, content::NextLevelLine(1), 38, kInk);
    content::Outline(*texts->next);

    auto* celebration = panel->AddComponent<content::LevelUpCelebration>();
    celebration->easeIn = {title, points, &next->Object()};
    celebration->invite = &next->Object();
    celebration->ripple = ripple->GetComponent<kel::Image>();
    celebration->fullBar = canvas->FindDescendant("Full");
    panel->SetActive(false);
    return panel;
}

TUIGameOver* BuildGameOverPanel(kel::SceneObject* canvas) {
    kel::SceneObject* panel = parts::Fill(canvas, "GameOverPanel");
    auto* gameOver = panel->AddComponent<TUIGameOver>();
    parts::Paint(parts::Fill(panel, "Dim"), kDim, false);
    // Everything sits below the ball (about 195 above the middle), so the
    // player sees where it died.
    parts::Display(parts::Caption(parts::Place(panel, "GameOverTitle", kMiddle, {0, 140}, {kContentWidth, 80}),
                                  "gameover", 64, kInk));
    auto* scores = panel->AddComponent<content::GameOverScores>();
    scores->line = parts::Display(
        parts::Label(parts::Place(panel, "ScoreLine", kMiddle, {0, 70}, {kContentWidth, 50}), "", 40, kInk));
    scores->newBest = parts::Place(panel, "NewBest", kMiddle, {0, 22}, {kContentWidth, 40});
    parts::Display(parts::Caption(scores->newBest, "newbest", 36, kBarFill));
    scores->newBest->SetActive(false);
    gameOver->dones = parts::Display(
        parts::Label(parts::Place(panel, "DoneText", kMiddle, {0, -25}, {kContentWidth, 44}), "", 38, kInk));

    // The revive offer: a round face inside the countdown ring.
    kel::SceneObject* relife = parts::Place(panel, "RelifeButton", kMiddle, {0, -180}, {260, 260});
    auto* ring = parts::Paint(parts::Fill(relife, "Tprogress"), kBarFill, false);
    ring->sprite = Ring();
    ring->fillMethod = kel::Image::FillMethod::Radial360;
    gameOver->Tprogress = ring;
    kel::SceneObject* face = parts::Place(relife, "Face", kMiddle, {0, 4}, {200, 200});
    parts::Paint(face, kel::Color{0, 0, 0, 0}, true);  // takes the press for the ring's button
    gameOver->relife = relife->AddComponent<kel::Button>();
    parts::AddDepth(face, gameOver->relife, kRevive, Disc());
    parts::ButtonCaption(*parts::Display(parts::Caption(parts::Fill(parts::DepthTop(face), "Label"), "revive", 46, kInk)),
                         kRevive);

    gameOver->home = MakeButton(panel, "HomeButton", kMiddle, {0, -330}, {340, 110}, kButton, "home", 44, ButtonIcon::Home);
    panel->SetActive(false);
    return gameOver;
}

// A round menu button: its face, and what BuildFace puts on it.
kel::Button* RoundButton(kel::SceneObject* panel, const char* name, float x) {
    // Clear of the banner below (90 units) by more than a finger's slip.
    kel::SceneObject* face = parts::Place(panel, name, kBottom, {x, 172}, {118, 118});
    return parts::DepthButton(face, kMenuButton, Disc(), 7);
}

// An icon above a small caption: the shop's bag is drawn here, the others by
// the build (none if it is missing).
void IconAndCaption(kel::SceneObject* holder, const char* icon, const char* key) {
    constexpr kel::Color kBagInk = kel::Hex(0x7fdbff);
    const bool bag = std::string_view(icon) == "shop";
    std::shared_ptr<kel::Sprite> picture = bag ? content::Bag() : content::GeneratedIcon(icon);
    if (picture) {
        auto* image = parts::Paint(parts::Place(holder, "Icon", kMiddle, {0, 14}, {56, 56}),
                                   bag ? kBagInk : kel::Color{1, 1, 1, 1}, false);
        image->sprite = picture;
        image->preserveAspect = true;
    }
    parts::Caption(parts::Place(holder, "Label", kMiddle, {0, -30}, {108, 30}), key, 17, kInk);
}

kel::SceneObject* BuildButtonsPanel(kel::SceneObject* canvas, UIManager* ui) {
    kel::SceneObject* panel = parts::Fill(canvas, "ButtonsPanel");
    constexpr float kStep = 130;  // four across in 508 units
    auto* sound = RoundButton(panel, "SoundButton", -1.5f * kStep);
    ui->soundOn = parts::Fill(parts::ButtonTop(*sound), "soundOn");
    IconAndCaption(ui->soundOn, "soundon", "soundon");
    ui->soundOff = parts::Fill(parts::ButtonTop(*sound), "soundOff");
    IconAndCaption(ui->soundOff, "soundoff", "soundoff");
    sound->onClick.Add(ui, [ui] { ui->OnClickSound(); });
    // Held, the sound switch opens the comfort settings (the menu keeps its four buttons).
    auto* hold = sound->Object().AddComponent<content::LongPress>();
    hold->button = sound;
    hold->held = [canvas] {
        if (kel::SceneObject* settings = canvas->FindChild("ComfortPanel")) settings->SetActive(true);
    };

    struct Item {
        const char* name;
        const char* key;
        void (UIManager::*click)();
    };
    const Item items[] = {{"LikeButton", "like", &UIManager::OnClickGood},
                          {"GameCenterButton", "ranking", &UIManager::OnClickGameCenter},
                          {"ShopButton", "shop", &UIManager::OnClickShop}};
    float x = -0.5f * kStep;
    for (const Item& item : items) {
        kel::Button* button = RoundButton(panel, item.name, x);
        IconAndCaption(parts::ButtonTop(*button), item.key, item.key);
        button->onClick.Add(ui, [ui, click = item.click] { (ui->*click)(); });
        x += kStep;
    }
    return panel;
}

}  // namespace

void BuildTowerUi(kel::Scene& scene) {
    kel::SceneObject* canvas = parts::Canvas(scene, "Canvas");
    auto* ui = canvas->AddComponent<UIManager>();
    BuildDragSurface(canvas);
    ui->InGamePanel = BuildInGamePanel(canvas);
    ui->StartPanel = BuildStartPanel(canvas);
    ui->LevelUpPanel = BuildLevelUpPanel(canvas, ui);
    ui->GameOverPanel = BuildGameOverPanel(canvas);
    // Last, so the menu stays pressable over the game-over panel.
    ui->ButtonsPanel = BuildButtonsPanel(canvas, ui);
    ui->ShopPanel = content::BuildShopPanel(scene, canvas);
    content::BuildComfortPanel(canvas);  // last: over the menu too
}

}  // namespace content
