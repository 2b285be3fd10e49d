#pragma once
// What travels between the game and the maker's SDK, in one place: the game's
// side (src/sdk/SdkHelper) and the desktop stand-in (sdk/desktop) both read
// their names from here, so the two can never spell one differently.
//
// Outbound, the SDK class's two static methods each take three strings: the
// function name and two values, kNoValue for each one not given. Inbound, the
// SDK sends "<function name>|<value>" to object kReceiver, method kReceiverMethod.
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace kel::sdkwire {

inline constexpr const char* kPluginClass = "com.plovex.sdk.AppPlugin";
inline constexpr const char* kCallVoid = "AppCallIOS";
inline constexpr const char* kCallString = "AppCallIOSBackString";
inline constexpr const char* kNoValue = "strNull";
inline constexpr const char* kReceiver = "SdkHelper";
inline constexpr const char* kReceiverMethod = "SDKCallApp";

// Only the names travel; the numbers never leave the app.
enum class Func : int {
    adsBanner = 0,
    adsBannerHide = 1,
    adsInterstitialAd = 2,
    adsVideoAdFetch = 3,
    adsVideoAdReady = 4,
    adsVideoAd = 5,
    adsIncentivizedAdFetch = 6,
    adsIncentivizedAdReady = 7,
    adsIncentivizedAd = 8,
    adsNative = 10,
    adsNativeHide = 11,
    GameCenter = 12,
    Leaderboards = 13,
    LeaderboardsScore = 14,
    Achievements = 15,
    AchievementsScore = 16,
    ShowPush = 17,
    EventStatic = 18,
    Share = 19,
    Good = 20,
    Guide = 23,
    init = 24,
    Chanel = 25,
    initAD = 26
};

inline constexpr std::array<std::pair<std::string_view, Func>, 24> kFuncNames{{
    {"adsBanner", Func::adsBanner},
    {"adsBannerHide", Func::adsBannerHide},
    {"adsInterstitialAd", Func::adsInterstitialAd},
    {"adsVideoAdFetch", Func::adsVideoAdFetch},
    {"adsVideoAdReady", Func::adsVideoAdReady},
    {"adsVideoAd", Func::adsVideoAd},
    {"adsIncentivizedAdFetch", Func::adsIncentivizedAdFetch},
    {"adsIncentivizedAdReady", Func::adsIncentivizedAdReady},
    {"adsIncentivizedAd", Func::adsIncentivizedAd},
    {"adsNative", Func::adsNative},
    {"adsNativeHide", Func::adsNativeHide},
    {"GameCenter", Func::GameCenter},
    {"Leaderboards", Func::Leaderboards},
    {"LeaderboardsScore", Func::LeaderboardsScore},
    {"Achievements", Func::Achievements},
    {"AchievementsScore", Func::AchievementsScore},
    {"ShowPush", Func::ShowPush},
    {"EventStatic", Func::EventStatic},
    {"Share", Func::Share},
    {"Good", Func::Good},
    {"Guide", Func::Guide},
    {"init", Func::init},
    {"Chanel", Func::Chanel},
    {"initAD", Func::initAD},
}};

// The name as it travels.
constexpr std::string_view NameOf(Func f) {
    for (const auto& [name, func] : kFuncNames)
        if (func == f) return name;
    return {};
}

// The function of an exact name (letter case counts); nullopt for any other text.
constexpr std::optional<Func> FuncNamed(std::string_view name) {
    for (const auto& [candidate, func] : kFuncNames)
        if (candidate == name) return func;
    return std::nullopt;
}

}  // namespace kel::sdkwire
