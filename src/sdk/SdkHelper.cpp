#include "src/sdk/SdkHelper.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/LogText.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/sdk/none/NoneSdk.h"
#include "src/game/GameData.h"
#include "src/sdk/TADManager.h"

SdkHelper* SdkHelper::Instance = nullptr;
kel::NativeClassHandle SdkHelper::AppPlugin;

namespace {

using Func = SdkHelper::Func;

std::string WireName(Func f) { return std::string(kel::sdkwire::NameOf(f)); }

// Blanks around the name are ignored; letter case must match.
Func ParseFunc(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    std::size_t first = text.find_first_not_of(kBlanks);
    std::string_view name = first == std::string_view::npos
                                ? std::string_view{}
                                : text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    if (std::optional<Func> func = kel::sdkwire::FuncNamed(name)) return *func;
    throw std::invalid_argument("Requested value '" + kel::OneLineForLog(text) + "' was not found.");
}

std::vector<std::string_view> SplitAtBars(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t bar; (bar = s.find('|', start)) != std::string_view::npos; start = bar + 1)
        parts.push_back(s.substr(start, bar - start));
    parts.push_back(s.substr(start));
    return parts;
}

// The SDK always receives three strings: only one or two values are passed on.
std::vector<std::string> Pack(const std::string& funcName, const std::vector<std::string>& obj) {
    std::string arg1 = kel::sdkwire::kNoValue, arg2 = kel::sdkwire::kNoValue;
    if (obj.size() == 2) {
        arg1 = obj[0];
        arg2 = obj[1];
    } else if (obj.size() == 1) {
        arg1 = obj[0];
    }
    return {funcName, std::move(arg1), std::move(arg2)};
}

// No bridge installed reads as a device without the SDK.
kel::NativeBridge& Bridge() {
    if (kel::NativeBridge* installed = kel::Service<kel::NativeBridge>::Get()) return *installed;
    static kel::NoneSdk none;
    return none;
}

const kel::NativeClassHandle& Plugin() {
    if (!SdkHelper::AppPlugin) SdkHelper::AppPlugin = Bridge().FindClass(SdkHelper::SDK_JAVA_CLASS);
    return SdkHelper::AppPlugin;
}

// A native error already reads as Java prints it (kind, message, trace);
// anything else is named by its type.
std::string Describe(const std::exception& e) {
    if (dynamic_cast<const kel::NativeError*>(&e)) return e.what();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> kind(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                std::free);
    return std::string(status == 0 && kind ? kind.get() : typeid(e).name()) + ": " + e.what();
}

void Call(Func f) { SdkHelper::AppCallSDK(WireName(f), {}); }

bool IsYes(const std::string& answer) { return answer == "1"; }

bool DebugOn() {
    GameData* data = kel::InstanceOf<GameData>();
    return data && data->Debug;
}

}  // namespace

// ---------------------------------------------------------------- channel

void SdkHelper::AppCallSDK(const std::string& funcName, const std::vector<std::string>& obj) {
    try {
        std::string line = funcName + ":";
        for (const std::string& value : obj) line += value + ",";
        kel::log::Info(line);
        Bridge().CallStaticVoid(Plugin(), kel::sdkwire::kCallVoid, Pack(funcName, obj));
    } catch (const std::exception& e) {
        kel::log::Info("not find func" + Describe(e));
    }
}

std::string SdkHelper::AppCallSDKReturnString(const std::string& funcName, const std::vector<std::string>& obj) {
    try {
        return Bridge().CallStaticString(Plugin(), kel::sdkwire::kCallString, Pack(funcName, obj));
    } catch (const std::exception&) {
        kel::log::Info("not find func");
        return "";
    }
}

void SdkHelper::SDKCallApp(const std::string& s) {
    if (s.empty()) return;
    std::vector<std::string_view> parts = SplitAtBars(s);
    // A value holding a "|" of its own arrives empty.
    std::string value = parts.size() == 2 ? std::string(parts[1]) : std::string();
    switch (ParseFunc(parts[0])) {
        case Func::adsBannerHide: adsBannerHideCallBack(); break;
        case Func::adsInterstitialAd: adsInterstitialAdCallBack(value); break;
        case Func::adsVideoAd: adsVideoAdCallBack(value); break;
        case Func::adsIncentivizedAd: adsIncentivizedAdCallBack(value); break;
        case Func::Share: ShareCallBack(value == "1"); break;
        default: break;
    }
}

void SdkHelper::OnCreate() {
    Instance = this;
    // The SDK addresses its messages by this name.
    Object().name = kel::sdkwire::kReceiver;
    RegisterMessage(kel::sdkwire::kReceiverMethod, [this](const std::string& s) { SDKCallApp(s); });
    StartRoutine(InitSDK());
    StartBanner(5);
}

void SdkHelper::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

kel::Routine SdkHelper::InitSDK() {
    co_await kel::WaitSeconds(1);
    Call(Func::init);
    Call(Func::initAD);
}

// ---------------------------------------------------------------- advertising

void SdkHelper::adsBanner() { StartBanner(5); }

// Every start is a routine of its own, up to kMaxPendingBanners waiting.
void SdkHelper::StartBanner(int time) {
    std::erase_if(pendingBanners_, [this](kel::RoutineId id) { return !IsRoutineRunning(id); });
    if (pendingBanners_.size() >= kMaxPendingBanners) {
        StopRoutine(pendingBanners_.front());
        pendingBanners_.pop_front();
    }
    pendingBanners_.push_back(StartRoutine(ShowBanner(time)));
}

kel::Routine SdkHelper::ShowBanner(int time) {
    co_await kel::WaitSeconds(time);
    Call(Func::adsBanner);
}

void SdkHelper::adsBannerHide() { Call(Func::adsBannerHide); }

void SdkHelper::adsBannerHideCallBack() {
    EventStatic("banner", "Banner关闭", "");
    StartBanner(300);
}

void SdkHelper::adsInterstitialAd() {
    Call(Func::adsInterstitialAd);
    EventStatic("adchaping", "ad：插屏弹出", "");
}

void SdkHelper::adsInterstitialAdCallBack(const std::string&) {}

void SdkHelper::adsVideoAdFetch() { Call(Func::adsVideoAdFetch); }

bool SdkHelper::adsVideoAdReady() { return IsYes(AppCallSDKReturnString(WireName(Func::adsVideoAdReady), {})); }

void SdkHelper::adsVideoAd() {
    if (!adsVideoAdReady()) SDKCallApp("adsVideoAd|0");
}

void SdkHelper::adsVideoAdCallBack(const std::string&) {}

void SdkHelper::adsIncentivizedAdFetch() { Call(Func::adsIncentivizedAdFetch); }

// The SDK is asked even when Debug already decides the answer.
bool SdkHelper::adsIncentivizedAdReady() {
    bool ready = IsYes(AppCallSDKReturnString(WireName(Func::adsIncentivizedAdReady), {}));
    return ready || DebugOn();
}

// Local results reach the subscribers before this returns, so they must have
// subscribed (and set adType) before asking.
void SdkHelper::adsIncentivizedAd() {
    if (!adsIncentivizedAdReady()) {
        SDKCallApp("adsIncentivizedAd|0");
        return;
    }
    Call(Func::adsIncentivizedAd);
    EventStatic("adshipin", "ad：奖励视屏", "");
    if (DebugOn()) SDKCallApp("adsIncentivizedAd|1");
}

void SdkHelper::adsIncentivizedAdCallBack(const std::string& resoult) {
    TADManager* ads = kel::InstanceOf<TADManager>();
    if (!ads) {
        kel::log::Error("adsIncentivizedAdCallBack: no TADManager, result '" + resoult + "' dropped");
        return;
    }
    if (!ads->adsIncentCallBack.Empty()) ads->adsIncentCallBack.Invoke(resoult);
}

void SdkHelper::adsNativeHide() { Call(Func::adsNativeHide); }

// ---------------------------------------------------------------- social, leaderboards, analytics

void SdkHelper::EventStatic(const std::string& mesgid, const std::string& msg, const std::string& msgname) {
    const std::string& name = msgname.empty() ? mesgid : msgname;
    const std::string& text = msg.empty() ? mesgid : msg;
    AppCallSDK(WireName(Func::EventStatic), {"ID_" + mesgid, name + ";" + text});
}

void SdkHelper::ReportScore(const std::string& id, const std::string& score) {
    AppCallSDK(WireName(Func::LeaderboardsScore), {id, score});
}

// The SDK always sees the event before the request.
void SdkHelper::GameCenter() {
    EventStatic("GameCenter", "", "");
    Call(Func::GameCenter);
}

void SdkHelper::Good() {
    EventStatic("good", "点赞", "");
    Call(Func::Good);
}

void SdkHelper::Guide() {
    EventStatic("guide", "评论引导", "");
    Call(Func::Guide);
}

void SdkHelper::Achievements() {
    EventStatic("Achievements", "", "");
    Call(Func::Achievements);
}

void SdkHelper::AchievementsScore(const std::string& id, const std::string& score) {
    AppCallSDK(WireName(Func::AchievementsScore), {id, score});
}

void SdkHelper::ShowPush() { Call(Func::ShowPush); }

void SdkHelper::Share(const std::string&) {}

void SdkHelper::ShareCallBack(bool success) { kel::log::Info(success ? "true" : "false"); }
