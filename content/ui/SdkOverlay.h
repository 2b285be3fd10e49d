#pragma once
// What an SDK that draws nothing itself (the desktop stand-in) shows of its
// ads: a run-long overlay canvas of the boot scene, on top of everything,
// with the rewarded video (a countdown and a close control that skips it),
// the interstitial (a close control) and the banner (a close control). Its
// AdOverlay behaviour mirrors the SDK's current view every frame; the views
// run on the SDK's own unscaled clock, so they go on while the game is paused.
//
// The app hands the SDK over with UseAdViewsOf(sdk) before the boot scene
// runs; without it (tests, other SDKs) the overlay stays hidden.
#include <functional>
#include <type_traits>

#include "engine/core/Behaviour.h"

namespace kel {
class Scene;
class SceneObject;
class Text;
}  // namespace kel

namespace content {

struct AdViewState {
    enum class Kind { None, RewardedVideo, Interstitial };
    Kind kind = Kind::None;
    float remaining = 0;  // unscaled seconds until the view ends by itself
    bool bannerShown = false;
};

struct AdViews {
    std::function<AdViewState()> current;
    std::function<void()> skipVideo, closeInterstitial, closeBanner;
};

// The views the overlay mirrors; an empty AdViews hides it.
void UseAdViews(AdViews views);

// For an SDK with CurrentView() (kind, remaining, bannerShown), SkipVideo(),
// CloseInterstitial() and CloseBanner(); it must outlive every engine frame.
template <class Sdk>
void UseAdViewsOf(Sdk& sdk) {
    UseAdViews({[&sdk] {
                    auto view = sdk.CurrentView();
                    using View = std::remove_cvref_t<decltype(view)>;
                    AdViewState state;
                    state.kind = view.kind == View::RewardedVideo  ? AdViewState::Kind::RewardedVideo
                                 : view.kind == View::Interstitial ? AdViewState::Kind::Interstitial
                                                                   : AdViewState::Kind::None;
                    state.remaining = view.remaining;
                    state.bannerShown = view.bannerShown;
                    return state;
                },
                [&sdk] { sdk.SkipVideo(); }, [&sdk] { sdk.CloseInterstitial(); }, [&sdk] { sdk.CloseBanner(); }});
}

// Shows the panel of the current view and the banner, each frame.
class AdOverlay final : public kel::Behaviour {
public:
    kel::SceneObject* video = nullptr;
    kel::SceneObject* interstitial = nullptr;
    kel::SceneObject* banner = nullptr;
    kel::Text* countdown = nullptr;  // whole seconds left of the video

private:
    void Start() override;
    void Update() override;
};

// The overlay canvas "SdkOverlay" ("Video", "Interstitial", "Banner"), kept alive.
void BuildSdkOverlay(kel::Scene& scene);

}  // namespace content
