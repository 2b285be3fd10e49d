/*
 * Answers the plugin's static calls inside the process: a call is checked against the one known
 * class, a method name and three strings, then its first string picks a function. A request either
 * acts at once on the banner, the analytics log or the score store, or puts one timed view on
 * screen. Tick, SkipVideo and CloseInterstitial each lead that view to EndView, which frees the
 * screen and sends the result. They share view_, while settings_.adsFill decides whether an ad is
 * shown.
 */
#include "engine/platform/sdk/desktop/DesktopSdk.h"

#include "engine/core/Messages.h"
#include "engine/platform/sdk/SdkWire.h"
#include "engine/platform/sdk/desktop/AnalyticsLog.h"
#include "engine/platform/sdk/desktop/LeaderboardStore.h"

namespace kel {
namespace {

using sdkwire::Func;
constexpr float kTimeEpsilon = 1e-4f;  // float frame times never sum to 3 exactly

// The only class this bridge knows.
struct DesktopPluginClass final : NativeClass {};

// Once this returns, the callers may read args[0] to args[2] without checking the size again.
void CheckCall(const NativeClassHandle& cls, const std::string& method, const char* expected,
               const std::vector<std::string>& args) {
    // An empty handle also casts to null, so it is refused like a foreign class.
    if (!dynamic_cast<const DesktopPluginClass*>(cls.get()))
        throw NativeError("java.lang.IllegalArgumentException: not a class of the desktop SDK");
    if (method != expected || args.size() != 3)
        throw NativeError("java.lang.NoSuchMethodError: " + std::string(sdkwire::kPluginClass) + "." + method +
                          " with " + std::to_string(args.size()) + " String arguments");
}

// "<function>|<value>", as the game reads an answer.
std::string Result(Func func, bool success) {
    return std::string(sdkwire::NameOf(func)) + (success ? "|1" : "|0");
}

void SendResult(const std::string& result) { SendMessage(sdkwire::kReceiver, sdkwire::kReceiverMethod, result); }

}  // namespace

DesktopSdk::DesktopSdk() : DesktopSdk(Settings{}) {}

DesktopSdk::DesktopSdk(Settings settings)
    : settings_(settings),
      analytics_(std::make_unique<AnalyticsLog>("analytics.jsonl")),
      leaderboard_(std::make_unique<LeaderboardStore>("leaderboard.db")) {}

// Defined here because the header only forward-declares the two stores, and unique_ptr needs their
// full types to delete them.
DesktopSdk::~DesktopSdk() = default;

NativeClassHandle DesktopSdk::FindClass(const std::string& qualifiedName) {
    if (qualifiedName != sdkwire::kPluginClass) throw NativeError("java.lang.ClassNotFoundException: " + qualifiedName);
    // The handle carries no data and CheckCall looks only at its type, so handles from separate
    // look-ups are interchangeable.
    return std::make_shared<DesktopPluginClass>();
}

void DesktopSdk::CallStaticVoid(const NativeClassHandle& cls, const std::string& method,
                                const std::vector<std::string>& args) {
    CheckCall(cls, method, sdkwire::kCallVoid, args);
    Run(args[0], args[1], args[2]);
}

std::string DesktopSdk::CallStaticString(const NativeClassHandle& cls, const std::string& method,
                                         const std::vector<std::string>& args) {
    CheckCall(cls, method, sdkwire::kCallString, args);
    return Answer(args[0]);
}

// Functions it does not name here are accepted and do nothing.
void DesktopSdk::Run(const std::string& funcName, const std::string& arg1, const std::string& arg2) {
    std::optional<Func> func = sdkwire::FuncNamed(funcName);
    if (!func) return;
    switch (*func) {
        case Func::adsIncentivizedAd: Show(AdView::RewardedVideo, *func); break;
        case Func::adsInterstitialAd: Show(AdView::Interstitial, *func); break;
        case Func::adsBanner:
            if (settings_.adsFill) view_.bannerShown = true;
            break;
        case Func::adsBannerHide: view_.bannerShown = false; break;  // the app asked: nothing to report back
        case Func::EventStatic: analytics_->Append(arg1, arg2); break;
        case Func::LeaderboardsScore: leaderboard_->Record(arg1, arg2); break;
        default: break;
    }
}

std::string DesktopSdk::Answer(const std::string& funcName) const {
    std::optional<Func> func = sdkwire::FuncNamed(funcName);
    // An unknown name gives an empty optional, which equals neither value and so falls through to
    // the empty answer.
    if (func == Func::adsIncentivizedAdReady || func == Func::adsVideoAdReady) return settings_.adsFill ? "1" : "0";
    return "";
}

// Every request gets exactly one answer: one that cannot be shown fails at once.
void DesktopSdk::Show(AdView::Kind kind, Func func) {
    // A refused request leaves the view on screen with its kind and remaining time untouched.
    if (!settings_.adsFill || view_.kind != AdView::None) {
        SendResult(Result(func, false));
        return;
    }
    view_.kind = kind;
    view_.remaining = kViewSeconds;
    // Makes Tick pass over one call. With ticks of 0.5 s the first leaves 3 s, and the six after
    // it bring the view to its end.
    viewIsFresh_ = true;
}

void DesktopSdk::Tick(float unscaledSeconds) {
    if (view_.kind == AdView::None) return;
    if (viewIsFresh_) {
        viewIsFresh_ = false;
        return;
    }
    view_.remaining -= unscaledSeconds;
    if (view_.remaining > kTimeEpsilon) return;
    // The result is built from view_.kind before EndView resets it.
    EndView(Result(view_.kind == AdView::RewardedVideo ? Func::adsIncentivizedAd : Func::adsInterstitialAd, true));
}

void DesktopSdk::SkipVideo() {
    // The check on the kind means a late or repeated skip sends no second answer.
    if (view_.kind == AdView::RewardedVideo) EndView(Result(Func::adsIncentivizedAd, false));
}

void DesktopSdk::CloseInterstitial() {
    // Closing early still reports success here, unlike skipping a rewarded video.
    if (view_.kind == AdView::Interstitial) EndView(Result(Func::adsInterstitialAd, true));
}

void DesktopSdk::EndView(const std::string& result) {
    // Cleared before the message goes out, so whatever reacts to the result finds the screen free.
    // The banner is separate and stays as it was.
    view_.kind = AdView::None;
    view_.remaining = 0;
    SendResult(result);
}

void DesktopSdk::CloseBanner() {
    // A banner already hidden sends nothing, so repeated closes give one message.
    if (!view_.bannerShown) return;
    view_.bannerShown = false;
    SendResult(Result(Func::adsBannerHide, true));
}

AdView DesktopSdk::CurrentView() const { return view_; }

std::optional<long long> DesktopSdk::BestScore(const std::string& board) { return leaderboard_->Best(board); }

}  // namespace kel
