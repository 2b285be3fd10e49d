/*
 * Builds the ad views once, hidden, and then shows or hides them by polling. UseAdViews stores one
 * process-wide set of callbacks; each frame AdOverlay asks it for the current state and switches
 * the three views to match. A close button hides nothing itself: it only calls back into the same
 * set, and its view goes away when the polled state says so.
 */
#include "content/ui/SdkOverlay.h"

#include <cmath>
#include <string>

#include "content/ui/Palette.h"
#include "content/ui/UiParts.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/ui/TiaoUIscale.h"

namespace content {

namespace {

using glm::vec2;

// Opaque: an ad covers the game; the game over panel must not read through it.
using palette::kAdCover;
using palette::kBannerFace;
using palette::kButton;
using palette::kInk;
constexpr int kOverlayOrder = 200;  // above every canvas of the game, the promotion panel too

// A local static is made on first use, so UseAdViews may run before any scene or overlay exists.
AdViews& Views() {
    static AdViews views;
    return views;
}

// A full-screen view that swallows every press but its close control's.
kel::SceneObject* BuildFullView(kel::SceneObject* canvas, const char* name, const char* titleKey,
                                const std::function<void()>& close, kel::Behaviour* owner) {
    kel::SceneObject* view = ui::Fill(canvas, name);
    ui::Paint(view, kAdCover, true);
    view->AddComponent<TiaoUIscale>();
    ui::Display(ui::Caption(ui::Place(view, "Title", {0.5f, 0.5f}, {0, 160}, {520, 90}), titleKey, 54, kInk));
    ui::PushButton(ui::Place(view, "CloseButton", {1, 1}, {-90, -90}, {150, 90}), kButton, "close", 32, kInk)
        ->onClick.Add(owner, close);
    // Starts hidden; AdOverlay::Update turns it on when the polled kind matches.
    view->SetActive(false);
    return view;
}

kel::SceneObject* BuildBanner(kel::SceneObject* canvas, kel::Behaviour* owner) {
    // Along the bottom edge, as wide as the screen.
    kel::SceneObject* banner = ui::Place(canvas, "Banner", {0.5f, 0}, {0, 45}, {0, 90});
    // Replaces the single anchor point from Place with the whole bottom edge, so the zero width
    // given there means no more and no less than the canvas width.
    kel::RectOf(*banner)->SetAnchors({0, 0}, {1, 0});
    ui::Paint(banner, kBannerFace, true);
    ui::Caption(ui::Place(banner, "Title", {0.5f, 0.5f}, {-60, 0}, {340, 70}), "adbanner", 34, kInk);
    ui::PushButton(ui::Place(banner, "CloseButton", {1, 0.5f}, {-70, 0}, {110, 70}), kButton, "close", 28, kInk)
        ->onClick.Add(owner, [] {
            // Looked up at the press, not captured when built, so callbacks set later still apply.
            // The check matters because calling an empty std::function throws.
            if (Views().closeBanner) Views().closeBanner();
        });
    banner->SetActive(false);
    return banner;
}

}  // namespace

void UseAdViews(AdViews views) { Views() = std::move(views); }

// Matches the views to the state at once instead of leaving the first pass to a later Update.
void AdOverlay::Start() { Update(); }

void AdOverlay::Update() {
    // Without a source the default state has kind None and no banner, which hides all three views.
    AdViewState view = Views().current ? Views().current() : AdViewState{};
    if (video) video->SetActive(view.kind == AdViewState::Kind::RewardedVideo);
    if (interstitial) interstitial->SetActive(view.kind == AdViewState::Kind::Interstitial);
    if (banner) banner->SetActive(view.bannerShown);
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only once the time is used up; a
    // negative rest is held at 0.
    if (countdown && view.kind == AdViewState::Kind::RewardedVideo)
        countdown->text = std::to_string(static_cast<int>(std::ceil(std::max(0.0f, view.remaining))));
}

void BuildSdkOverlay(kel::Scene& scene) {
    kel::SceneObject* root = ui::Canvas(scene, "SdkOverlay", kOverlayOrder);
    // Sits on the canvas root, not on a view: the views are switched off, and the behaviour that
    // switches them on again must keep running.
    auto* overlay = root->AddComponent<AdOverlay>();

    // First, so the full-screen ads draw over it.
    overlay->banner = BuildBanner(root, overlay);
    overlay->video = BuildFullView(root, "Video", "advideo", [] {
        if (Views().skipVideo) Views().skipVideo();
    }, overlay);
    overlay->countdown = ui::Display(
        ui::Label(ui::Place(overlay->video, "Countdown", {0.5f, 0.5f}, {0, -10}, {300, 200}), "", 140, kInk));
    overlay->interstitial = BuildFullView(root, "Interstitial", "adinterstitial", [] {
        if (Views().closeInterstitial) Views().closeInterstitial();
    }, overlay);
    kel::KeepAlive(root);
}

}  // namespace content
