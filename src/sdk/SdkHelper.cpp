#include "src/sdk/SdkHelper.h"

#include <cxxabi.h>

#include <cstdlib>
#include <initializer_list>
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
#include "src/sdk/TADManager.h"

SdkHelper* SdkHelper::Instance = nullptr;
kel::NativeClassHandle SdkHelper::AppPlugin;
const bool* SdkHelper::DeveloperSwitch = nullptr;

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

// The strings of one outbound call, kept from call to call: once they have
// grown to the longest call, a call allocates nothing. A call made while
// another is still on its way (a bridge that answers at once) takes a set of
// its own, so no call changes another's strings under it.
struct Outbound {
    // Room for the usual call from the first one on (a score report comes in the middle of play).
    static constexpr std::size_t kRoomAhead = 64;
    Outbound() {
        line.reserve(kRoomAhead);
        for (std::string& w : wire) w.reserve(kRoomAhead);
    }
    std::vector<std::string> wire = std::vector<std::string>(3);  // the function name, then the two values
    std::string line;                                             // the log line
    bool busy = false;
};

class OutboundLease {
public:
    OutboundLease() {
        thread_local Outbound kept;
        if (kept.busy) {
            own_ = std::make_unique<Outbound>();
            out_ = own_.get();
        } else {
            out_ = &kept;
        }
        out_->busy = true;
    }
    ~OutboundLease() { out_->busy = false; }
    OutboundLease(const OutboundLease&) = delete;
    OutboundLease& operator=(const OutboundLease&) = delete;
    Outbound& operator*() { return *out_; }
    Outbound* operator->() { return out_; }

private:
    std::unique_ptr<Outbound> own_;
    Outbound* out_ = nullptr;
};

// The SDK always receives three strings: only one or two values are passed on.
template <class Values>
const std::vector<std::string>& Pack(Outbound& out, std::string_view funcName, const Values& values) {
    std::string_view arg1 = kel::sdkwire::kNoValue, arg2 = kel::sdkwire::kNoValue;
    auto it = values.begin();
    if (values.size() == 2) {
        arg1 = *it++;
        arg2 = *it;
    } else if (values.size() == 1) {
        arg1 = *it;
    }
    out.wire[0].assign(funcName);
    out.wire[1].assign(arg1);
    out.wire[2].assign(arg2);
    return out.wire;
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

// "<function>:" and each value followed by ",", then the call.
template <class Values>
void SendVoid(std::string_view funcName, const Values& values) {
    try {
        OutboundLease out;
        out->line.assign(funcName);
        out->line += ':';
        for (std::string_view value : values) {
            out->line += value;
            out->line += ',';
        }
        kel::log::Info(out->line);
        Bridge().CallStaticVoid(Plugin(), kel::sdkwire::kCallVoid, Pack(*out, funcName, values));
    } catch (const std::exception& e) {
        kel::log::Info("not find func" + Describe(e));
    }
}

void Call(Func f) { SendVoid(kel::sdkwire::NameOf(f), std::initializer_list<std::string_view>{}); }

bool IsYes(const std::string& answer) { return answer == "1"; }

bool DebugOn() { return SdkHelper::DeveloperSwitch && *SdkHelper::DeveloperSwitch; }

}  // namespace

// ---------------------------------------------------------------- channel

void SdkHelper::AppCallSDK(const std::string& funcName, const std::vector<std::string>& obj) {
    SendVoid(funcName, obj);
}

std::string SdkHelper::AppCallSDKReturnString(const std::string& funcName, const std::vector<std::string>& obj) {
    try {
        OutboundLease out;
        return Bridge().CallStaticString(Plugin(), kel::sdkwire::kCallString, Pack(*out, funcName, obj));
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

void SdkHelper::ReportScore(std::string_view id, std::string_view score) {
    SendVoid(kel::sdkwire::NameOf(Func::LeaderboardsScore), std::initializer_list<std::string_view>{id, score});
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

void SdkHelper::AchievementsScore(std::string_view id, std::string_view score) {
    SendVoid(kel::sdkwire::NameOf(Func::AchievementsScore), std::initializer_list<std::string_view>{id, score});
}

void SdkHelper::ShowPush() { Call(Func::ShowPush); }

void SdkHelper::Share(const std::string&) {}

void SdkHelper::ShareCallBack(bool success) { kel::log::Info(success ? "true" : "false"); }
