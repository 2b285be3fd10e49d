#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "app/AutoplayTower.h"
#include "engine/core/Engine.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/data/TGameData.h"
#include "src/localization/TiaoLocalizationManager.h"
#include "src/game/TBall.h"
#include "src/game/TLevelManager.h"
#include "src/game/TMap.h"
#include "src/game/TiaoRoad.h"
#include "src/game/TiaoTiaoGameManager.h"

namespace {

constexpr float kMaxStepPixels = 40;     // one frame of a quick swipe
constexpr float kDragStartPixels = 14;   // past the UI's drag threshold, straight down: no turn
constexpr float kCloseEnough = 0.3f;     // degrees
constexpr int kSetupFrames = 3;          // press, start the drag, first slide
constexpr double kReactionSeconds = 0.5; // before pressing a panel's button
constexpr float kDragHeight = 0.74f;     // of the screen, below every panel's buttons but the menu row
constexpr double kEmptyTowerSeconds = 2;
constexpr double kShopVideoSeconds = 4;  // a rewarded video's length and a little
// Flights over one ring after which even a weak player takes care. Without
// it a player who always misjudges could bounce for minutes on a ring a
// revive cleared of its deadly pieces, nothing there to end the game.
constexpr int kPatienceFlights = 6;

glm::vec2 ScreenSize() { return {static_cast<float>(kel::Screen::Width()), static_cast<float>(kel::Screen::Height())}; }

// Degrees the tower turns per pixel of sideways drag.
float TurnPerPixel() { return kel::InstanceOf<TiaoTiaoGameManager>()->MoveSpeed * kel::Input::AxisPerPixel(); }

bool Shown(const char* name) { return kel::FindObject(name) != nullptr; }

// Views over the whole game that only their close control gets past.
struct Cover {
    const char* view;
    const char* close;
};
constexpr Cover kCovers[] = {{"Interstitial", "CloseButton"}, {"pushgo", "PushClose"}};

// What is on screen this frame, found in one walk of the scene: the covers
// in kCovers' order, then the panels that wait for a press.
constexpr std::string_view kWatched[] = {"Interstitial", "pushgo", "LevelUpPanel", "GameOverPanel"};
struct OnScreen {
    kel::SceneObject* found[std::size(kWatched)] = {};
    OnScreen() { kel::Engine::Current()->FindEach(kWatched, found); }
    kel::SceneObject* Cover(std::size_t i) const { return found[i]; }
    bool LevelUpPanel() const { return found[2]; }
    bool GameOverPanel() const { return found[3]; }
};

bool IsCoverClose(const std::string& button) {
    for (const Cover& cover : kCovers)
        if (button == cover.close) return true;
    return false;
}

}  // namespace

struct Autoplay::Scene {
    // A panel waiting for a press, since when (unscaled seconds).
    double panelSince = -1;
    bool revivePressed = false;
    std::string buttonDown;  // pressed last frame, released this frame
    double emptySince = -1;  // no ring under the ball since then
    // The turn planned for the ball's current flight.
    TiaoRoad* planRing = nullptr;
    float targetAngle = 0;
    // The ring planned last (only compared, never read) and flights over it in a row.
    const TiaoRoad* lastPlanned = nullptr;
    int flightsOverRing = 0;
};

Autoplay::Autoplay(AutoplaySettings settings)
    : settings_(settings), rng_(settings.seed), scene_(std::make_unique<Scene>()) {}

Autoplay::~Autoplay() = default;

bool Autoplay::Done() const { return settings_.levels && Stats().levelUps >= *settings_.levels; }

bool Autoplay::Finished() const { return Done() || gaveUp_; }

// A safety net: should the tower ever run out of rings under the ball, it
// would fall for ever with no button left to press.
void Autoplay::NoteEmptyTower(bool empty) {
    double now = kel::Time::UnscaledSinceStart();
    if (!empty) {
        scene_->emptySince = -1;
    } else if (scene_->emptySince < 0) {
        scene_->emptySince = now;
    } else if (!gaveUp_ && now - scene_->emptySince >= kEmptyTowerSeconds) {
        gaveUp_ = true;
        PlayWatch::Report("no ring left under the ball, giving up");
    }
}

void Autoplay::BeforeFrame() {
    if (!reloadPanel_.empty()) {
        // The press was let go last frame. Had it gone through, its reload replaced the scene
        // at that frame's end and the panel is gone; still there, something on top took it.
        if (!Shown(reloadPanel_.c_str())) {
            scene_ = std::make_unique<Scene>();
            pressed_ = dragging_ = false;
        }
        reloadPanel_.clear();
    }
    if (!watch_.Observe()) {
        Release();
        kel::Input::SetPointer(pointer_, pressed_);
        return;
    }
    Observe();
    if (Finished()) {
        Release();
    } else {
        Play();
    }
    kel::Input::SetPointer(pointer_, pressed_);
}

// ------------------------------------------------------------------ what happened

void Autoplay::Observe() {
    if (Done() && !reachedSaid_) {
        reachedSaid_ = true;
        PlayWatch::Report("reached " + std::to_string(Stats().levelUps) + " level-ups");
    }
}

// ------------------------------------------------------------------ what to do

void Autoplay::Play() {
    Scene& s = *scene_;
    if (!s.buttonDown.empty()) {  // lift the finger on the button: that is the click
        Release();
        if (s.buttonDown == "HomeButton") reloadPanel_ = "GameOverPanel";
        if (s.buttonDown == "ContinueButton") reloadPanel_ = "LevelUpPanel";
        if (IsCoverClose(s.buttonDown)) s.panelSince = -1;  // react afresh to what it uncovers
        s.buttonDown.clear();
        return;
    }
    const OnScreen shown;
    // An interstitial or the promotion drawn over the game takes every press but its own
    // close control's: close it, as a player would.
    for (std::size_t i = 0; i < std::size(kCovers); ++i) {
        if (kel::SceneObject* view = shown.Cover(i)) {
            Release();
            if (Reacted()) PressButton(view->FindDescendant(kCovers[i].close), kCovers[i].close);
            return;
        }
    }
    if (VisitShop()) return;
    bool levelUpShown = shown.LevelUpPanel();
    bool gameOverShown = TiaoTiaoGameManager::IsGameOver && shown.GameOverPanel();
    if (!levelUpShown && !gameOverShown) {
        s.panelSince = -1;
        s.revivePressed = false;
        Steer();
        return;
    }
    Release();
    if (!Reacted()) return;
    if (levelUpShown) {
        PressButton("ContinueButton");
    } else if (Shown("RelifeButton") && !s.revivePressed) {
        s.revivePressed = true;
        PressButton("RelifeButton");
    } else if (Shown("HomeButton")) {
        PressButton("HomeButton");
    }
}

// The shop visit, step by step; true while it has the finger.
bool Autoplay::VisitShop() {
    if (!settings_.visitShop || shop_ == ShopVisit::Done) return false;
    if (kel::InstanceOf<TiaoTiaoGameManager>()->IsStarted()) {  // too late for it
        shop_ = ShopVisit::Done;
        return false;
    }
    Release();
    if (!Reacted()) return true;
    scene_->panelSince = -1;  // each step waits as long again
    switch (shop_) {
        case ShopVisit::Ahead:
            PressButton("ShopButton");
            shop_ = ShopVisit::Opening;
            return true;
        case ShopVisit::Opening: {
            kel::SceneObject* grid = kel::FindObject("grid");
            if (!grid || grid->Children().empty()) return true;  // not open yet
            kel::SceneObject* ball = grid->Children().back().get();
            auto* table = kel::InstanceOf<TiaoLocalizationManager>();
            for (const auto& item : grid->Children())
                if (kel::Text* label = item->GetComponentInChildren<kel::Text>(true);
                    table && label && label->text == table->GetTiaoValue("moveunlock")) {
                    ball = item.get();
                    break;
                }
            PressButton(ball, "ShopItem");
            shop_ = ShopVisit::Trying;
            shopSince_ = kel::Time::UnscaledSinceStart();
            return true;
        }
        case ShopVisit::Trying:
            // A video may play over the shop: back once it is over.
            if (kel::Time::UnscaledSinceStart() - shopSince_ < kShopVideoSeconds || Shown("Video")) return true;
            PressButton("back");
            shop_ = ShopVisit::Leaving;
            return true;
        case ShopVisit::Leaving:
        case ShopVisit::Done: shop_ = ShopVisit::Done; return false;
    }
    return false;
}

// A panel waits for a press: true once the player has had time to react to it.
bool Autoplay::Reacted() {
    double now = kel::Time::UnscaledSinceStart();
    if (scene_->panelSince < 0) scene_->panelSince = now;
    return now - scene_->panelSince >= kReactionSeconds;
}

void Autoplay::PressButton(const char* name) { PressButton(kel::FindObject(name), name); }

void Autoplay::PressButton(kel::SceneObject* button, const char* name) {
    kel::RectTransform* rect = button && button->ActiveInHierarchy() ? kel::RectOf(*button) : nullptr;
    if (!rect || pressed_) return;
    kel::ui::LayoutAll(ScreenSize());  // the rect of a panel shown this frame
    Press(rect->ScreenRect().Center());
    scene_->buttonDown = name;
}

void Autoplay::Steer() {
    Scene& s = *scene_;
    autoplay::BallView ball = autoplay::Read(*kel::InstanceOf<TMap>()->ball);
    autoplay::StandingRings(rings_);
    TiaoRoad* ahead = autoplay::RingAhead(rings_, ball);
    float perPixel = TurnPerPixel();
    if (!ahead || perPixel <= 0) {
        Release();
        NoteEmptyTower(!ahead);
        return;
    }
    NoteEmptyTower(false);
    // Touching or passing a ring ends the flight: keep still, plan the next one after.
    if (autoplay::InPieceBand(*ahead, ball)) {
        s.planRing = nullptr;
        return;
    }
    if (s.planRing != ahead) PlanFlight(*ahead);

    float error = autoplay::WrapDegrees(s.targetAngle - autoplay::FrameAngle(*ahead));
    bool mustStart = !kel::InstanceOf<TiaoTiaoGameManager>()->IsStarted();
    if (std::fabs(error) <= kCloseEnough && !(mustStart && !dragging_)) {
        Release();
        return;
    }
    glm::vec2 screen = ScreenSize();
    if (!pressed_) {
        // Start on the side the slide leaves from, so one swipe has room for half a turn.
        bool right = error / perPixel > 0;
        Press({screen.x * (right ? 0.15f : 0.85f), screen.y * kDragHeight});
        return;
    }
    if (!dragging_) {
        MoveTo(pointer_ + glm::vec2(0, kDragStartPixels));
        dragging_ = true;
        return;
    }
    float dx = std::clamp(std::round(error / perPixel), -kMaxStepPixels, kMaxStepPixels);
    float x = pointer_.x + dx;
    if (dx == 0 || x < screen.x * 0.03f || x > screen.x * 0.97f) {
        Release();  // out of room: lift and swipe again
        return;
    }
    MoveTo({x, pointer_.y});
}

void Autoplay::PlanFlight(TiaoRoad& ring) {
    Scene& s = *scene_;
    autoplay::RingView view = autoplay::Read(ring);
    autoplay::BallView ball = autoplay::Read(*kel::InstanceOf<TMap>()->ball);
    float gravity = -kel::Physics::World().Gravity().y;
    float frames = autoplay::SecondsUntilBand(ring, ball, gravity) * 60.0f;
    float maxTurn = std::max(0.0f, (frames - kSetupFrames) * kMaxStepPixels * TurnPerPixel());
    std::optional<autoplay::Aim> aim = autoplay::ChooseAim(view, ball.angle, maxTurn);
    float turn = aim ? aim->turn : 0;
    s.flightsOverRing = s.lastPlanned == &ring ? s.flightsOverRing + 1 : 1;
    s.lastPlanned = &ring;
    if (Misjudges()) {
        std::uniform_real_distribution<float> anywhere(-180, 180), part(0.2f, 0.7f);
        // Drawn even when patience wins, so the draws of later flights stay as they were.
        float wrong = std::bernoulli_distribution(0.5)(rng_) ? anywhere(rng_) : turn * part(rng_);
        if (s.flightsOverRing <= kPatienceFlights) turn = wrong;
    }
    s.planRing = &ring;
    s.targetAngle = view.frameAngle + turn;
}

bool Autoplay::Misjudges() {
    float skill = std::clamp(settings_.skill, 0.0f, 1.0f);
    return std::bernoulli_distribution(1.0 - skill)(rng_);
}

// ------------------------------------------------------------------ the finger

void Autoplay::Press(glm::vec2 at) {
    pointer_ = at;
    pressed_ = true;
    dragging_ = false;
}

void Autoplay::MoveTo(glm::vec2 at) { pointer_ = at; }

void Autoplay::Release() {
    pressed_ = false;
    dragging_ = false;
}
