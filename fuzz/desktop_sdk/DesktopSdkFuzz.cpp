// Any calls into the desktop stand-in SDK, as the game's bridge makes them:
// the input is cut at NUL bytes into (method, function, arg1, arg2) groups.
// Every call returns, readiness answers are "0" or "1" (other questions ""),
// a view ends on time, and every message it sends back is one the game's
// dispatch knows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/sdk/desktop/DesktopSdk.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/platform/DataFolder.h"

namespace {

std::vector<std::string> Pieces(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t to = std::min(text.find('\0', from), text.size());
        pieces.emplace_back(text.substr(from, to - from));
        from = to + 1;
    }
    return pieces;
}

bool KnownResult(const std::string& text) {
    for (std::string_view prefix : {"adsIncentivizedAd|", "adsInterstitialAd|", "adsBannerHide|"})
        if (text.starts_with(prefix)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kel::log::AddSink([](kel::LogLevel, std::string_view) {});  // keep the fuzzer's output readable
    // A folder of this process's own (fuzzers run side by side), removed at exit.
    static std::string folder = (std::filesystem::temp_directory_path() / "kelvorin-fuzz-desktop-sdk-XXXXXX").string();
    if (!::mkdtemp(folder.data())) std::abort();
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    });
    kel::DataFolder::Set(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::vector<std::string> pieces = Pieces(std::string_view(reinterpret_cast<const char*>(bytes), size));
    kel::DesktopSdk sdk(kel::DesktopSdk::Settings{size % 2 == 0});
    kel::NativeClassHandle plugin = sdk.FindClass("com.plovex.sdk.AppPlugin");
    if (!plugin) std::abort();
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 4) {
        std::vector<std::string> args(pieces.begin() + static_cast<long>(i) + 1,
                                      pieces.begin() + static_cast<long>(std::min(i + 4, pieces.size())));
        try {
            if (pieces[i] == "s") {
                std::string answer = sdk.CallStaticString(plugin, "AppCallIOSBackString", args);
                bool readiness = !args.empty() && (args[0] == "adsIncentivizedAdReady" || args[0] == "adsVideoAdReady");
                if (readiness ? answer != "0" && answer != "1" : !answer.empty()) std::abort();
            } else {
                sdk.CallStaticVoid(plugin, pieces[i] == "v" ? "AppCallIOS" : pieces[i], args);
            }
        } catch (const kel::NativeError&) {
            // a method the SDK does not have, as a device SDK would answer
        }
        sdk.Tick(1.0f);
    }
    sdk.Tick(kel::DesktopSdk::kViewSeconds + 1);
    if (sdk.CurrentView().kind != kel::AdView::None) std::abort();
    for (const kel::Message& m : kel::messages::TakeAll())
        if (m.objectName != "SdkHelper" || m.method != "SDKCallApp" || !KnownResult(m.text)) std::abort();
    // Each input starts from an empty folder, so the files stay small.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kel::DataFolder::Path(), error))
        std::filesystem::remove_all(entry.path(), error);
    return 0;
}
