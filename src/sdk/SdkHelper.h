#pragma once
// The one bridge between the game and the maker's native SDK.
//
// Outbound: AppCallSDK / AppCallSDKReturnString call the SDK's static methods
// "AppCallIOS" / "AppCallIOSBackString" with exactly three strings (the
// function name and two arguments, "strNull" for each one not given). They
// never throw: a failure leaves "not find func" lines in the log.
// Inbound: the SDK answers with the message "<Func name>|<value>" sent to the
// object "SdkHelper", method "SDKCallApp".
//
// At creation the carrying object is renamed "SdkHelper", the SDK is started
// 1 s later ("init", "initAD") and the banner is asked for after 5 s (scaled).
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/platform/sdk/NativeBridge.h"
#include "engine/platform/sdk/SdkWire.h"

class SdkHelper final : public kel::Behaviour {
public:
    // The functions as the SDK names them (engine/platform/sdk/SdkWire.h).
    using Func = kel::sdkwire::Func;

    static SdkHelper* Instance;
    // The SDK's class, found on the first outbound call that succeeds in
    // finding it, then kept for the life of the process.
    static kel::NativeClassHandle AppPlugin;
    static constexpr const char* SDK_JAVA_CLASS = kel::sdkwire::kPluginClass;
    // The developer switch (GameData's Debug, lent while GameData lives): when
    // on, a rewarded video is always ready and always watched to the end.
    static const bool* DeveloperSwitch;

    static void AppCallSDK(const std::string& funcName, const std::vector<std::string>& obj);
    static std::string AppCallSDKReturnString(const std::string& funcName, const std::vector<std::string>& obj);

    // One message from the SDK, also used to deliver results locally. Throws
    // std::invalid_argument when the part before "|" is no Func name (the
    // engine's message delivery logs it).
    void SDKCallApp(const std::string& s);

    // advertising
    void adsBanner();
    kel::Routine ShowBanner(int time);
    void adsBannerHide();
    void adsBannerHideCallBack();
    void adsInterstitialAd();
    void adsInterstitialAdCallBack(const std::string& resoult);
    void adsVideoAdFetch();
    bool adsVideoAdReady();
    void adsVideoAd();
    void adsVideoAdCallBack(const std::string& resoult);
    void adsIncentivizedAdFetch();
    bool adsIncentivizedAdReady();
    void adsIncentivizedAd();
    void adsIncentivizedAdCallBack(const std::string& resoult);
    void adsNativeHide();

    // social, leaderboards, analytics
    void EventStatic(const std::string& mesgid, const std::string& msg, const std::string& msgname);
    void ReportScore(std::string_view id, std::string_view score);
    void GameCenter();
    void Good();
    void Guide();
    void Achievements();
    void AchievementsScore(std::string_view id, std::string_view score);
    void ShowPush();
    void Share(const std::string& image);
    void ShareCallBack(bool success);

    // Banner countdowns waiting at once, at the most: each close the SDK reports
    // starts one, and a flood of reports replaces the oldest instead of piling up.
    static constexpr std::size_t kMaxPendingBanners = 4;

private:
    std::deque<kel::RoutineId> pendingBanners_;

    void OnCreate() override;
    void OnDestroy() override;
    kel::Routine InitSDK();
    void StartBanner(int time);
};
