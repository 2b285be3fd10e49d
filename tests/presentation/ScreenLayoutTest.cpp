// Every screen of the game on the phone shapes players have: each button,
// label and plate of what is shown at once lies inside the screen, and none
// covers another. The stand-in banner sits over the game's own screens.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/ui/SdkOverlay.h"
#include "engine/core/Messages.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "src/game/TMap.h"
#include "src/ui/TUIGameOver.h"
#include "src/ui/TUIShop.h"
#include "src/ui/UIManager.h"
#include "shared/GameWorld.h"

namespace presentationtest {
namespace {

// Boots the game once per screen size, switches its panels on and off by hand and checks the
// layout of each state. Collect flattens the active object tree into Elements, and Check tests
// these against the screen edges and against one another. The test steers the ad overlay through
// the fixture's `ads`, which the overlay's callback reads, so a change there shows after the next
// Step.
struct Element {
    std::string name;
    kel::Rect rect;  // screen pixels
    const kel::SceneObject* object;
};

// The size test has to come first: the subtraction is unsigned and would wrap for a string shorter
// than `end`.
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// What a player reads or presses: a button, a plate, a badge or the bar as a
// whole (with what lies on it), else a label with text.
void Collect(const kel::SceneObject& obj, std::vector<Element>& out) {
    if (!obj.ActiveInHierarchy()) return;
    auto* rect = obj.GetComponent<kel::RectTransform>();
    if (rect) {
        bool whole = obj.GetComponent<kel::Button>() || EndsWith(obj.name, "Plate") || EndsWith(obj.name, "Badge") ||
                     obj.name == "ProgressBar" || obj.name == "Banner";
        if (whole) {
            out.push_back({obj.name, rect->ScreenRect(), &obj});
            // Stops here, so a button's own label is not collected and reported as overlapping its
            // button.
            return;
        }
        if (auto* text = obj.GetComponent<kel::Text>(); text && !text->text.empty())
            out.push_back({obj.name, rect->ScreenRect(), &obj});
    }
    // Also reached below a label, so an element and its descendant can both end up in the list;
    // Check skips such pairs.
    for (auto& child : obj.Children()) Collect(*child, out);
}

constexpr float kBannerGap = 8;  // pixels between the banner and a button

// Moves all four edges out: x 10 and width 100 grown by 8 become x 2 and width 116.
kel::Rect Grown(kel::Rect r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// An object counts as within itself, and a null object is within nothing.
bool Within(const kel::SceneObject* obj, const kel::SceneObject* ancestor) {
    for (; obj; obj = obj->Parent())
        if (obj == ancestor) return true;
    return false;
}

// Edges that touch or cross by up to half a pixel do not count. With a ending at 100, b starting
// at 99.6 is clear of it (100.1 < 100 fails), while b at 99.4 overlaps.
bool Overlap(const kel::Rect& a, const kel::Rect& b) {
    constexpr float kSlack = 0.5f;
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
           b.y + kSlack < a.y + a.height;
}

struct ScreenSize {
    int width, height;
};

class ScreenLayoutTest : public ::testing::TestWithParam<ScreenSize>, public gametest::GameWorld {
protected:
    ScreenLayoutTest() : GameWorld(WithUi()) {}
    void SetUp() override {
        kel::resources::Clear();
        // Set before Boot, so that the game starts up on the size under test.
        kel::Screen::SetSize(GetParam().width, GetParam().height);
        // The callback captures this and returns the current `ads` whenever it is asked, so the
        // test can change the ad state between checks.
        content::UseAdViews({[this] { return ads; }, {}, {}, {}});
        ASSERT_TRUE(Boot());
        Step(2);
        banner = Overlay("Banner");
        // A fatal failure in SetUp keeps the test body from running, so the body can use banner
        // without a null check.
        ASSERT_NE(banner, nullptr);
    }
    ~ScreenLayoutTest() override {
        // The engine stops first, then the callback that captures this is replaced while `ads`
        // still exists. The screen size is global and is put back for the tests that follow.
        Stop();
        content::UseAdViews({});
        kel::messages::Clear();
        kel::Screen::SetSize(720, 1280);
    }

    kel::SceneObject* Overlay(const std::string& name) const {
        kel::SceneObject* overlay = engine->KeepAliveScene().FindRoot("SdkOverlay");
        return overlay ? overlay->FindDescendant(name) : nullptr;
    }

    // Lays out what is shown now and checks it, `roots` being what covers the rest.
    void Check(const std::string& screen, std::vector<const kel::SceneObject*> roots) {
        Step();
        std::vector<Element> shown;
        for (const kel::SceneObject* root : roots) {
            EXPECT_TRUE(root->ActiveInHierarchy()) << screen << ": " << root->name << " is not shown";
            Collect(*root, shown);
        }
        // With nothing collected the loops below would pass without checking anything. A failure
        // here leaves Check only; the test goes on with its next screen.
        ASSERT_FALSE(shown.empty()) << screen;
        const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
        for (const Element& e : shown) {
            EXPECT_TRUE(e.rect.x >= -0.5f && e.rect.y >= -0.5f && e.rect.x + e.rect.width <= w + 0.5f &&
                        e.rect.y + e.rect.height <= h + 0.5f)
                << screen << ": " << e.name << " runs off the screen (x " << e.rect.x << ", width " << e.rect.width
                << ", y " << e.rect.y << ", height " << e.rect.height << ")";
        }
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const Element &a = shown[i], &b = shown[j];
                if (Within(a.object, b.object) || Within(b.object, a.object)) continue;
                EXPECT_FALSE(Overlap(a.rect, b.rect)) << screen << ": " << a.name << " and " << b.name << " overlap";
                // Nothing the player presses even touches the banner: a press
                // meant for the game must not land on an ad.
                const bool aBanner = banner && Within(a.object, banner), bBanner = banner && Within(b.object, banner);
                // Applies when exactly one of the two belongs to the banner and at least one is a
                // button. Growing one rectangle is enough, whichever it is: with the banner ending
                // at 100, a button at 107 grows to 99 and fails, one at 108 grows to 100 and
                // passes.
                if (aBanner != bBanner && (a.object->GetComponent<kel::Button>() || b.object->GetComponent<kel::Button>())) {
                    EXPECT_FALSE(Overlap(Grown(a.rect, kBannerGap), b.rect))
                        << screen << ": " << a.name << " and " << b.name << " are closer than " << kBannerGap
                        << " pixels to the banner";
                }
            }
    }

    content::AdViewState ads;  // what the stand-in SDK shows
    kel::SceneObject* banner = nullptr;
};

TEST_P(ScreenLayoutTest, EveryScreenFitsAndNothingCoversAnything) {
    UIManager& ui = *UIManager::Instance;
    kel::SceneObject& canvas = ui.Object();
    kel::SceneObject& gameOver = ui.GameOverPanel->Object();
    ads.bannerShown = true;

    Check("start", {&canvas, banner});

    // The panels are switched directly instead of by playing. The start panel stays off from here
    // on, and the buttons panel from the level complete step.
    ui.StartPanel->SetActive(false);
    gameOver.SetActive(true);
    ui.GameOverPanel->relife->Object().SetActive(true);
    ui.GameOverPanel->home->Object().SetActive(false);
    // Collect skips empty labels, so this one needs text to be checked.
    ui.GameOverPanel->dones->text = "100%done";
    Check("game over with the revive offer", {&canvas, banner});
    ui.GameOverPanel->relife->Object().SetActive(false);
    ui.GameOverPanel->home->Object().SetActive(true);
    Check("game over", {&canvas, banner});

    gameOver.SetActive(false);
    ui.ButtonsPanel->SetActive(false);
    ui.LevelUpPanel->SetActive(true);
    Check("level complete", {&canvas, banner});
    ui.LevelUpPanel->SetActive(false);

    ui.OnClickShop();
    // The shop is the root here, not the canvas, so what lies behind it is not compared with it.
    Check("shop", {&ui.ShopPanel->Object(), banner});
    ui.ShopPanel->UnloadItem();
    ui.ShopPanel->Object().SetActive(false);

    kel::SceneObject* settings = canvas.FindChild("ComfortPanel");
    ASSERT_NE(settings, nullptr);
    settings->SetActive(true);
    Check("settings", {settings, banner});
    settings->SetActive(false);

    // A full-screen ad covers everything, the banner too.
    using Kind = content::AdViewState::Kind;
    for (auto [kind, view] : {std::pair{Kind::Interstitial, "Interstitial"}, std::pair{Kind::RewardedVideo, "Video"}}) {
        ads.kind = kind;
        ads.remaining = 3;
        // The banner is left out of the roots because the ad is meant to cover it; the raycast
        // below checks that instead.
        Check(view, {Overlay(view)});
        // The banner stays up under the ad, and what lies over it is the ad.
        ASSERT_TRUE(banner->ActiveInHierarchy());
        glm::vec2 middle = kel::RectOf(*banner)->ScreenRect().Center();
        // The local `ui` hides the member of that name, hence the qualified GameWorld::ui. A ray
        // that hits nothing fails as well, since Within is false for null.
        EXPECT_TRUE(Within(GameWorld::ui->Raycast(middle), Overlay(view))) << view << " is drawn under the banner";
    }
    // Ends the ad state before the promotion, which is checked alone.
    ads = {};

    kel::SceneObject* push = engine->KeepAliveScene().FindRoot("PushCanvas");
    ASSERT_NE(push, nullptr);
    kel::SceneObject* pushgo = push->FindDescendant("pushgo");
    ASSERT_NE(pushgo, nullptr);
    // Switched on by hand, so the check does not depend on a promotion being fetched.
    pushgo->SetActive(true);
    Check("promotion", {pushgo});
}

// The shapes run from tall phones such as 1080 x 2400 through 3:4 (1536 x 2048) to a wide 1280 x
// 720. 1125 x 2436 is the size that gets its own camera and canvas setting in ScreenFitTest.
INSTANTIATE_TEST_SUITE_P(Phones, ScreenLayoutTest,
                         ::testing::Values(ScreenSize{720, 1280}, ScreenSize{1080, 2340}, ScreenSize{1080, 2400},
                                           ScreenSize{1440, 3200}, ScreenSize{600, 1300}, ScreenSize{1125, 2436},
                                           ScreenSize{1536, 2048}, ScreenSize{1280, 720}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sizes are joined with an x, as in 720x1280.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace presentationtest
