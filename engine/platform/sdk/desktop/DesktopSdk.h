#pragma once
// Our own stand-in for the maker's SDK on the desktop: a NativeBridge whose
// class "com.plovex.sdk.AppPlugin" behaves as a device SDK would.
//
//   - "init", "initAD" and every function not named below are accepted.
//   - Readiness ("adsIncentivizedAdReady", "adsVideoAdReady") answers "1",
//     or "0" when the settings say no ad ever fills.
//   - "adsIncentivizedAd" shows a rewarded video for 3 s of unscaled time, then
//     sends "adsIncentivizedAd|1"; SkipVideo ends it early with "|0".
//     "adsInterstitialAd" shows an interstitial for 3 s (closeable) and sends
//     "adsInterstitialAd|1". A request that cannot be shown (no fill, or another
//     one on screen) is answered at once with "|0".
//   - "adsBanner" shows the banner; CloseBanner hides it and sends "adsBannerHide|1".
//   - "EventStatic" appends a JSON line to analytics.jsonl in the data folder;
//     "LeaderboardsScore" records the score in leaderboard.db there.
// Results go out as kel::SendMessage("SdkHelper", "SDKCallApp", ...), so they
// arrive on a later frame, like a device SDK's.
//
// Frame-loop thread only. Time moves by Tick (DesktopSdkTicker calls it once a
// frame with the unscaled frame time); a view started during a frame counts
// from the next frame on.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/sdk/desktop/DesktopSdkTicker.h"  // its frame adapter
#include "engine/platform/sdk/NativeBridge.h"
#include "engine/platform/sdk/SdkWire.h"

namespace kel {

class AnalyticsLog;
class LeaderboardStore;

// What the window overlay should show now.
struct AdView {
    enum Kind { None, RewardedVideo, Interstitial };
    Kind kind = None;
    float remaining = 0;  // unscaled seconds until the view ends by itself
    bool bannerShown = false;
};

class DesktopSdk final : public NativeBridge {
public:
    struct Settings {
        bool adsFill = true;  // false: no ad is ever ready (--sdk-no-fill)
    };
    static constexpr float kViewSeconds = 3;

    DesktopSdk();  // ads always fill
    explicit DesktopSdk(Settings settings);
    ~DesktopSdk() override;
    DesktopSdk(const DesktopSdk&) = delete;
    DesktopSdk& operator=(const DesktopSdk&) = delete;

    NativeClassHandle FindClass(const std::string& qualifiedName) override;
    void CallStaticVoid(const NativeClassHandle& cls, const std::string& method,
                        const std::vector<std::string>& args) override;
    std::string CallStaticString(const NativeClassHandle& cls, const std::string& method,
                                 const std::vector<std::string>& args) override;

    // Advances the view on screen by unscaled seconds.
    void Tick(float unscaledSeconds);
    // The player closes the rewarded video before its end: no reward.
    void SkipVideo();
    void CloseInterstitial();
    void CloseBanner();
    AdView CurrentView() const;

    // The highest score recorded for the board, if any.
    std::optional<long long> BestScore(const std::string& board);

private:
    void Run(const std::string& funcName, const std::string& arg1, const std::string& arg2);
    std::string Answer(const std::string& funcName) const;
    void Show(AdView::Kind kind, sdkwire::Func func);
    void EndView(const std::string& result);

    Settings settings_;
    AdView view_;
    bool viewIsFresh_ = false;  // started this frame: the frame's time does not count
    std::unique_ptr<AnalyticsLog> analytics_;
    std::unique_ptr<LeaderboardStore> leaderboard_;
};

}  // namespace kel
