/*
 * Plays the part of the Java ad plug-in on a desktop: calls arrive by class and method name, and
 * wrong ones throw NativeError with Java-style text. Void calls go through Run, which opens a
 * simulated ad, logs an event or records a score; string calls go through Answer. view_ holds at
 * most one full-screen ad at a time, which Tick, SkipVideo or CloseInterstitial ends through
 * EndView. Results travel back as a message to SdkHelper, the request's name followed by |1 or |0.
 */
#include "app/desktop_sdk/DesktopSdk.h"

#include "app/desktop_sdk/AnalyticsLog.h"
#include "app/desktop_sdk/LeaderboardStore.h"
#include "engine/core/Messages.h"

namespace kel {
namespace {

constexpr const char* kPluginClass = "com.plovex.sdk.AppPlugin";
constexpr const char* kCallVoid = "AppCallIOS";
constexpr const char* kCallString = "AppCallIOSBackString";
constexpr float kTimeEpsilon = 1e-4f;  // float frame times never sum to 3 exactly

// The only class this bridge knows.
struct DesktopPluginClass final : NativeClass {};

// A null handle fails the cast and is refused like a foreign class. The check for three arguments
// is what lets the callers index args[0] to args[2].
void CheckCall(const NativeClassHandle& cls, const std::string& method, const char* expected,
               const std::vector<std::string>& args) {
    if (!dynamic_cast<const DesktopPluginClass*>(cls.get()))
        throw NativeError("java.lang.IllegalArgumentException: not a class of the desktop SDK");
    if (method != expected || args.size() != 3)
        throw NativeError("java.lang.NoSuchMethodError: " + std::string(kPluginClass) + "." + method + " with " +
                          std::to_string(args.size()) + " String arguments");
}

void SendResult(const std::string& result) { SendMessage("SdkHelper", "SDKCallApp", result); }

}  // namespace

DesktopSdk::DesktopSdk() : DesktopSdk(Settings{}) {}

DesktopSdk::DesktopSdk(Settings settings)
    : settings_(settings),
      analytics_(std::make_unique<AnalyticsLog>("analytics.jsonl")),
      leaderboard_(std::make_unique<LeaderboardStore>("leaderboard.db")) {}

// Defaulted here, where AnalyticsLog and LeaderboardStore are complete types, as unique_ptr needs
// in order to delete them.
DesktopSdk::~DesktopSdk() = default;

NativeClassHandle DesktopSdk::FindClass(const std::string& qualifiedName) {
    if (qualifiedName != kPluginClass) throw NativeError("java.lang.ClassNotFoundException: " + qualifiedName);
    return std::make_shared<DesktopPluginClass>();
}

void DesktopSdk::CallStaticVoid(const NativeClassHandle& cls, const std::string& method,
                                const std::vector<std::string>& args) {
    CheckCall(cls, method, kCallVoid, args);
    Run(args[0], args[1], args[2]);
}

std::string DesktopSdk::CallStaticString(const NativeClassHandle& cls, const std::string& method,
                                         const std::vector<std::string>& args) {
    CheckCall(cls, method, kCallString, args);
    return Answer(args[0]);
}

void DesktopSdk::Run(const std::string& func, const std::string& arg1, const std::string& arg2) {
    if (func == "adsIncentivizedAd") {
        Show(AdView::RewardedVideo, func);
    } else if (func == "adsInterstitialAd") {
        Show(AdView::Interstitial, func);
    } else if (func == "adsBanner") {
        // Without fill the banner just does not appear, and no result is sent.
        if (settings_.adsFill) view_.bannerShown = true;
    } else if (func == "adsBannerHide") {
        view_.bannerShown = false;  // the app asked: nothing to report back
    } else if (func == "EventStatic") {
        analytics_->Append(arg1, arg2);
    } else if (func == "LeaderboardsScore") {
        leaderboard_->Record(arg1, arg2);
    }
}

std::string DesktopSdk::Answer(const std::string& func) const {
    // Depends on the fill setting alone, not on whether a view is open now. Other names get an
    // empty string.
    if (func == "adsIncentivizedAdReady" || func == "adsVideoAdReady") return settings_.adsFill ? "1" : "0";
    return "";
}

// Every request gets exactly one answer: one that cannot be shown fails at once.
void DesktopSdk::Show(AdView::Kind kind, const std::string& func) {
    // A request made while another ad is open is refused, for example with "adsInterstitialAd|0",
    // and the open one runs on untouched.
    if (!settings_.adsFill || view_.kind != AdView::None) {
        SendResult(func + "|0");
        return;
    }
    view_.kind = kind;
    view_.remaining = kViewSeconds;
    viewIsFresh_ = true;
}

void DesktopSdk::Tick(float unscaledSeconds) {
    if (view_.kind == AdView::None) return;
    // The first tick after opening takes nothing off, because that frame's time includes time from
    // before the view opened.
    if (viewIsFresh_) {
        viewIsFresh_ = false;
        return;
    }
    view_.remaining -= unscaledSeconds;
    if (view_.remaining > kTimeEpsilon) return;
    EndView(view_.kind == AdView::RewardedVideo ? "adsIncentivizedAd|1" : "adsInterstitialAd|1");
}

void DesktopSdk::SkipVideo() {
    // A skipped video reports 0, unlike one that runs out in Tick. An interstitial reports 1
    // either way, closed early or timed out.
    if (view_.kind == AdView::RewardedVideo) EndView("adsIncentivizedAd|0");
}

void DesktopSdk::CloseInterstitial() {
    if (view_.kind == AdView::Interstitial) EndView("adsInterstitialAd|1");
}

void DesktopSdk::EndView(const std::string& result) {
    // Cleared before the result goes out, so a new ad requested in response is not refused by Show
    // as a second view.
    view_.kind = AdView::None;
    view_.remaining = 0;
    SendResult(result);
}

void DesktopSdk::CloseBanner() {
    // Reports only a banner that was really showing, so closing twice sends one message.
    if (!view_.bannerShown) return;
    view_.bannerShown = false;
    SendResult("adsBannerHide|1");
}

AdView DesktopSdk::CurrentView() const { return view_; }

std::optional<long long> DesktopSdk::BestScore(const std::string& board) { return leaderboard_->Best(board); }

}  // namespace kel
