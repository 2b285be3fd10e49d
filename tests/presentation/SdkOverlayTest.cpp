// The desktop SDK's ads drawn by the boot scene's overlay: what shows, its
// countdown on unscaled time, and the close controls reaching the SDK.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdk/desktop/DesktopSdk.h"
#include "content/ui/SdkOverlay.h"
#include "engine/core/Messages.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/presentation/PresentationWorld.h"

namespace presentationtest {
namespace {

// Stands where SdkHelper would: notes what the SDK sends back.
class ResultProbe final : public kel::Behaviour {
public:
    // Replies in order of arrival, each as "function|result". Tests compare the whole list, so an
    // unexpected extra reply fails them too.
    std::vector<std::string> results;
    void OnCreate() override {
        RegisterMessage("SDKCallApp", [this](const std::string& s) { results.push_back(s); });
    }
};

// Joins a real DesktopSdk to the overlay without the game: Ask sends a request to the SDK, Frame
// lets the overlay mirror its state, Close presses a view's button, and the probe records the
// answer.
class SdkOverlayTest : public PresentationWorld {
protected:
    SdkOverlayTest() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string. Each test
        // thereby gets a folder of its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "kel-overlay-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        // Set before the SDK is created, and reset in the destructor only after the SDK is
        // destroyed.
        kel::DataFolder::Set(folder);
        sdk = std::make_unique<kel::DesktopSdk>();
        plugin = sdk->FindClass("com.plovex.sdk.AppPlugin");
        content::UseAdViewsOf(*sdk);
        kel::scenes::Register("overlay-test", [](kel::Scene& scene) { content::BuildSdkOverlay(scene); });
        engine->LoadSceneNow("overlay-test");
        probe = Add<ResultProbe>("SdkHelper");
        // Gives the overlay and the probe a first frame before any test asks for an ad.
        Frame();
    }
    ~SdkOverlayTest() override {
        // The ad views refer to the SDK, so they are detached before it is destroyed. The folder
        // goes last, when nothing uses it any more.
        content::UseAdViews({});
        sdk.reset();
        kel::messages::Clear();
        kel::DataFolder::Reset();
        std::filesystem::remove_all(folder);
    }

    void Ask(const std::string& func) { sdk->CallStaticVoid(plugin, "AppCallIOS", {func, "", ""}); }
    // One frame, the SDK's clock ticking with it as the app's ticker does.
    void Frame(int frames = 1) {
        // The overlay runs before the SDK's clock moves, so it shows the time left after the
        // previous tick. The unscaled delta keeps ads running while the time scale is 0.
        for (int i = 0; i < frames; ++i) {
            Step();
            sdk->Tick(kel::Time::UnscaledDeltaTime());
        }
    }
    // The overlay and the named view must exist, as the helpers below use the result unchecked.
    kel::SceneObject* View(const char* name) { return kel::FindObject("SdkOverlay")->FindChild(name); }
    bool Shown(const char* name) { return View(name)->ActiveSelf(); }
    // Calls the button's click directly, without a raycast, so it works on a hidden view too.
    void Close(const char* view) { View(view)->FindDescendant("CloseButton")->GetComponent<kel::Button>()->Click(); }
    std::string Countdown() { return View("Video")->FindDescendant("Countdown")->GetComponent<kel::Text>()->text; }

    std::string folder;
    std::unique_ptr<kel::DesktopSdk> sdk;
    kel::NativeClassHandle plugin;
    ResultProbe* probe = nullptr;
};

TEST_F(SdkOverlayTest, KeptForTheRunAndHiddenWhileNoAdShows) {
    EXPECT_NE(engine->KeepAliveScene().FindRoot("SdkOverlay"), nullptr);
    EXPECT_FALSE(Shown("Video"));
    EXPECT_FALSE(Shown("Interstitial"));
    EXPECT_FALSE(Shown("Banner"));
}

// A full-screen ad hides the game: the game over panel's texts never read through it.
TEST_F(SdkOverlayTest, FullScreenAdsAreOpaque) {
    for (const char* view : {"Video", "Interstitial"}) {
        const kel::Image* cover = View(view)->GetComponent<kel::Image>();
        ASSERT_NE(cover, nullptr) << view;
        EXPECT_EQ(cover->color.a, 1.0f) << view;
    }
}

TEST_F(SdkOverlayTest, TheVideoCountsDownOnUnscaledTimeAndItsCloseSkipsIt) {
    kel::Time::SetTimeScale(0);  // the game is paused behind a revive video
    Ask("adsIncentivizedAd");
    Frame();
    ASSERT_TRUE(Shown("Video"));
    EXPECT_EQ(Countdown(), "3");
    Frame(66);  // 1.1 s
    // 66 frames at 60 a second are 1.1 s, which leaves 3 - 1.1 = 1.9 s, shown as 2.
    EXPECT_EQ(Countdown(), "2");
    Close("Video");
    Frame();
    EXPECT_FALSE(Shown("Video"));
    // A result of 0 means the video was skipped; one watched to its end answers 1, as the next
    // test shows.
    EXPECT_EQ(probe->results, (std::vector<std::string>{"adsIncentivizedAd|0"}));
    // The time scale is global, so it goes back to 1 for later tests.
    kel::Time::SetTimeScale(1);
}

TEST_F(SdkOverlayTest, AVideoWatchedToTheEndGoesAwayByItself) {
    Ask("adsIncentivizedAd");
    // Three seconds are 180 frames; the 5 extra let the end of the video reach the overlay and the
    // probe.
    Frame(3 * 60 + 5);
    EXPECT_FALSE(Shown("Video"));
    EXPECT_EQ(probe->results, (std::vector<std::string>{"adsIncentivizedAd|1"}));
}

TEST_F(SdkOverlayTest, TheInterstitialAndTheBannerCloseThroughTheSdk) {
    // Both ads are up at once, so closing the first also shows that the second is left alone.
    Ask("adsBanner");
    Ask("adsInterstitialAd");
    Frame();
    EXPECT_TRUE(Shown("Interstitial"));
    EXPECT_TRUE(Shown("Banner"));
    Close("Interstitial");
    Frame();
    EXPECT_FALSE(Shown("Interstitial"));
    EXPECT_TRUE(Shown("Banner"));
    Close("Banner");
    Frame();
    EXPECT_FALSE(Shown("Banner"));
    // The replies follow the order of closing, and opening the ads sent none. The banner's close
    // is reported as adsBannerHide, not under the name that opened it.
    EXPECT_EQ(probe->results, (std::vector<std::string>{"adsInterstitialAd|1", "adsBannerHide|1"}));
}

TEST_F(SdkOverlayTest, WithoutAnSdkToMirrorNothingShowsAndTheClosesDoNothing) {
    Ask("adsInterstitialAd");
    // The SDK still has its interstitial open; only the overlay's link to it is cut.
    content::UseAdViews({});
    Frame();
    EXPECT_FALSE(Shown("Interstitial"));
    Close("Interstitial");
    Frame();
    // Had the click reached the SDK, the probe would hold "adsInterstitialAd|1", as in the test
    // above.
    EXPECT_TRUE(probe->results.empty());
}

}  // namespace
}  // namespace presentationtest
