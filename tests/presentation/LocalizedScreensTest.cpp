// Every fixed text of every panel follows the player's language, and the
// start panel's title and hint are pictures in that language.
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/files/PictureFile.h"
#include "content/ui/SdkOverlay.h"
#include "engine/core/Messages.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/draw/FrameCollector.h"
#include "engine/platform/Device.h"
#include "engine/text/TextRasterizer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "src/game/TMap.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "src/localization/TiaoLocalizationImage.h"
#include "src/localization/TiaoLocalizationManager.h"
#include "src/localization/TiaoLocalizationText.h"
#include "src/ui/TUIGameIn.h"
#include "src/ui/TUIGameOver.h"
#include "src/ui/UIManager.h"
#include "shared/GameWorld.h"

namespace presentationtest {
namespace {

// Boots the game in a chosen language and window size, then compares its labels, pictures and
// collected draw list with the localization table and the picture files. Each test calls Boot
// first and only then reaches the panels through UIManager::Instance, or the ad overlay through
// the keep-alive scene. The language override, the messages and the screen size are shared between
// tests, so the destructor stops the game and then resets them. The parameterized suites below
// repeat one check for several languages or window shapes.
class LocalizedScreensTest : public ::testing::Test, public gametest::GameWorld {
protected:
    LocalizedScreensTest() : GameWorld(WithUi()) {}
    // Language and size are set before the game starts, so its first frames already use them. This
    // Boot hides the base's, which is why the base call is qualified. The two steps give the
    // panels time to start before a test reads them.
    void Boot(kel::SystemLanguage language, int width = 720, int height = 1280) {
        kel::resources::Clear();
        kel::Device::OverrideLanguage(language);
        kel::Screen::SetSize(width, height);
        ASSERT_TRUE(GameWorld::Boot());
        Step(2);
    }
    ~LocalizedScreensTest() override {
        // The game stops first, while its language and screen size are still the ones it ran with.
        Stop();
        kel::Device::OverrideLanguage(std::nullopt);
        kel::messages::Clear();
        kel::Screen::SetSize(720, 1280);
    }
};

TEST_F(LocalizedScreensTest, EveryLabelThatCodeDoesNotWriteCarriesAKeyOfTheTable) {
    Boot(kel::SystemLanguage::English);
    UIManager& ui = *UIManager::Instance;
    // Numbers and composed texts that the panels write themselves.
    std::set<const kel::Text*> written = {ui.InGamePanel->txtScore, ui.InGamePanel->txtLevel,
                                          ui.InGamePanel->txtStage, ui.GameOverPanel->dones};
    // The overlay lives in the keep-alive scene, outside the UIManager's object, so it has to be
    // found and searched separately.
    kel::SceneObject* overlay = engine->KeepAliveScene().FindRoot("SdkOverlay");
    ASSERT_NE(overlay, nullptr);
    written.insert(overlay->FindDescendant("Countdown")->GetComponent<kel::Text>());
    for (const char* name : {"txtNextLevel", "ScoreLine", "LevelCompleteText", "LevelScore", "NextLevelText"})
        written.insert(ui.Object().FindDescendant(name)->GetComponent<kel::Text>());
    auto* table = TiaoLocalizationManager::Instance;
    int localized = 0;
    // Passing true includes inactive objects, so the labels of panels that are hidden after the
    // start are checked as well.
    for (kel::SceneObject* root : {&ui.Object(), overlay})
        for (kel::Text* label : root->GetComponentsInChildren<kel::Text>(true)) {
            if (written.contains(label)) continue;
            SCOPED_TRACE(label->Object().name);
            auto* l10n = label->Object().GetComponent<TiaoLocalizationText>();
            ASSERT_NE(l10n, nullptr) << "a fixed text that stays English";
            // Both languages are looked up in the table directly, so one boot in English also
            // finds a key whose Chinese text is empty.
            for (LanguageType language : {LanguageType::english, LanguageType::chinese})
                EXPECT_FALSE(table->dicLanguage[language][l10n->key].empty()) << l10n->key << " in " << LanguageName(language);
            ++localized;
        }
    // Guards against a search that finds hardly any labels and so has nothing to fail on.
    EXPECT_GT(localized, 15);
}

// An ad's view, first shown, reads in the player's language in that very
// frame: it was built hidden, and its captions showed their keys ("advideo",
// "close") for the frame it came up in.
TEST_F(LocalizedScreensTest, AnAdsCaptionsReadInTheLanguageInTheFrameItComesUp) {
    Boot(kel::SystemLanguage::Chinese);
    using Kind = content::AdViewState::Kind;
    content::AdViewState ads;
    // The callback captures ads by reference and returns a copy of its current state, so assigning
    // to ads below is enough to change what the overlay is told next.
    content::UseAdViews({[&ads] { return ads; }, {}, {}, {}});
    kel::SceneObject* overlay = engine->KeepAliveScene().FindRoot("SdkOverlay");
    ASSERT_NE(overlay, nullptr);
    auto* table = TiaoLocalizationManager::Instance;
    for (auto [kind, view] : {std::pair{Kind::RewardedVideo, "Video"}, std::pair{Kind::Interstitial, "Interstitial"}}) {
        ads = {kind, 3, true};
        // Exactly one frame: a second one would give late captions time to correct themselves and
        // hide the error this test looks for.
        Step();
        for (const char* shown : {view, "Banner"}) {
            kel::SceneObject* root = overlay->FindChild(shown);
            ASSERT_TRUE(root->ActiveInHierarchy()) << shown;
            int captions = 0;
            // Unlike the search over all panels, this one leaves out inactive objects, so only
            // captions that are up in this frame are compared.
            for (kel::Text* label : root->GetComponentsInChildren<kel::Text>()) {
                auto* l10n = label->Object().GetComponent<TiaoLocalizationText>();
                // Labels without a localization component have no key to compare with and are
                // passed over; the minimum of two below keeps the check from becoming empty.
                if (!l10n) continue;
                ++captions;
                EXPECT_EQ(label->text, table->GetTiaoValue(l10n->key)) << shown << ": " << l10n->key;
            }
            EXPECT_GE(captions, 2) << shown;
        }
    }
    // The callback refers to the local ads, so it has to be replaced before that variable goes out
    // of scope.
    content::UseAdViews({});
}

// The level complete panel names the level done and the next in the
// player's language, the numbers where the table's text puts them.
struct LevelCompleteWords {
    kel::SystemLanguage language;
    // The whole expected texts, numbers included, so a number that is missing or in the wrong
    // place fails the comparison.
    const char *title, *next;
};

class LevelCompleteWordsTest : public LocalizedScreensTest, public ::testing::WithParamInterface<LevelCompleteWords> {};

TEST_P(LevelCompleteWordsTest, NameTheLevelDoneAndTheNext) {
    Boot(GetParam().language);
    // The game has just booted at level 1, so this call completes level 1 and the panel has to
    // announce level 2.
    TiaoTiaoGameManager::Instance->LevelUp();
    Step(2);
    kel::SceneObject& panel = *UIManager::Instance->LevelUpPanel;
    EXPECT_EQ(panel.FindDescendant("LevelCompleteText")->GetComponent<kel::Text>()->text, GetParam().title);
    EXPECT_EQ(panel.FindDescendant("NextLevelText")->GetComponent<kel::Text>()->text, GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Languages, LevelCompleteWordsTest,
                         ::testing::Values(LevelCompleteWords{kel::SystemLanguage::English, "Level 1 complete!",
                                                              "Next: level 2"},
                                           LevelCompleteWords{kel::SystemLanguage::Chinese, "第1关完成！",
                                                              "下一关：第2关"}));

// The stage caption is one line beside its figure, inside the screen (or a
// wide window's portrait column), as the renderer draws it: rounded to a
// whole pixel size, a wrapped second line stood apart from the number.
struct CaptionShape {
    kel::SystemLanguage language;
    int width, height;
};

class StageCaptionTest : public LocalizedScreensTest, public ::testing::WithParamInterface<CaptionShape> {};

TEST_P(StageCaptionTest, IsOneLineInsideTheColumn) {
    Boot(GetParam().language, GetParam().width, GetParam().height);
    UIManager& ui = *UIManager::Instance;
    ui.StartPanel->SetActive(false);
    Step(2);
    kel::SceneObject* label = ui.Object().FindDescendant("txtStageCaption");
    ASSERT_NE(label, nullptr);
    const std::string caption = label->GetComponent<kel::Text>()->text;
    // The draw list is searched by text below, where an empty caption would match any other empty
    // item.
    ASSERT_FALSE(caption.empty());
    // The canvas: the outermost rect above the label.
    kel::SceneObject* canvasObject = label;
    // The walk goes on to the root and overwrites its result at each object with a rect, so the
    // last one kept is the outermost. A parent without a rect does not end it.
    for (kel::SceneObject* up = label; up; up = up->Parent())
        if (kel::RectOf(*up)) canvasObject = up;
    const kel::Rect column = kel::RectOf(*canvasObject)->ScreenRect();
    // The caption is judged from the collected draw list, with the size, wrapping and stretch that
    // the renderer is given, not from the component's own settings.
    kel::FrameDrawList frame = kel::CollectFrame({GetParam().width, GetParam().height});
    kel::TextRasterizer fonts;
    int found = 0;
    for (const kel::CameraPass& pass : frame.cameras)
        for (const kel::CanvasDraw& canvas : pass.canvases)
            for (const kel::UiItem& item : canvas.items) {
                // An item can be of another kind than text; get_if then returns null and the item
                // is skipped.
                const auto* text = std::get_if<kel::UiText>(&item);
                if (!text || text->text != caption) continue;
                ++found;
                // Measuring has to use the same whole pixel size as drawing, since rounding up can
                // make a line just too wide for its rect.
                const int pixels = kel::TextPixels(text->pixelSize);
                // The rect's width is divided by the stretch before wrapping: 300 at a stretch of
                // 1.5 wraps at 200. Text that does not wrap passes 0.
                const int wrapWidth = text->wrap ? static_cast<int>(text->rect.width / text->stretch) : 0;
                const kel::Texture& picture =
                    fonts.Render(text->text, pixels, text->color, text->alignment, wrapWidth, text->typeface);
                // One line stays below twice its pixel size, while two lines reach it: at 40 px
                // the limit is 80.
                EXPECT_LT(picture.height, 2 * pixels) << "broken over two lines at " << pixels << " px";
                // The alignment factor shares out the spare width. At 0.5, a picture 200 wide in a
                // rect 300 wide starting at x 100 begins at 150 and ends at 350.
                const float left = text->rect.x + (text->rect.width - picture.width) * kel::AlignmentX(text->alignment);
                // Half a pixel of slack on either side allows for fractional positions.
                EXPECT_LE(left + picture.width, column.x + column.width + 0.5f) << "runs past the column";
                EXPECT_GE(left, column.x - 0.5f);
            }
    // Zero would mean that none of the checks above ran, and two that the caption is drawn twice.
    EXPECT_EQ(found, 1) << caption;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, StageCaptionTest,
    ::testing::Values(CaptionShape{kel::SystemLanguage::English, 720, 1280},
                      CaptionShape{kel::SystemLanguage::English, 1080, 2340},
                      CaptionShape{kel::SystemLanguage::English, 360, 800},
                      CaptionShape{kel::SystemLanguage::English, 1280, 720},
                      CaptionShape{kel::SystemLanguage::Chinese, 1280, 720},
                      CaptionShape{kel::SystemLanguage::Chinese, 360, 800}),
    [](const auto& info) {
        // Test names must be unique and hold only letters, digits and underscores. Language and
        // size together give that, as in "English720x1280".
        return std::string(info.param.language == kel::SystemLanguage::English ? "English" : "Chinese") +
               std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

struct PictureLanguage {
    kel::SystemLanguage system;
    const char* folder;
};

class StartPicturesTest : public LocalizedScreensTest, public ::testing::WithParamInterface<PictureLanguage> {};

TEST_P(StartPicturesTest, TheTitleAndHintShowTheLanguagesPictureInPlaceOfTheirLabels) {
    Boot(GetParam().system);
    kel::SceneObject* panel = UIManager::Instance->StartPanel;
    for (const char* name : {"title", "starthint"}) {
        SCOPED_TRACE(name);
        // The objects are named after the label, not the file: "title" belongs to "Title" and
        // "TitlePicture".
        std::string labelName = std::string(name) == "title" ? "Title" : "StartHint";
        kel::SceneObject* picture = panel->FindDescendant(labelName + "Picture");
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->GetComponent<TiaoLocalizationImage>(), nullptr);
        auto* image = picture->GetComponent<kel::Image>();
        // The sprite keeps the plain name that serves as the key, while overrideSprite carries the
        // picture of the current language.
        EXPECT_EQ(image->sprite->name, name) << "the own picture names the lookup";
        ASSERT_NE(image->overrideSprite, nullptr);
        std::shared_ptr<kel::Texture> expected = content::ReadPicture(
            std::string("Localization/") + GetParam().folder + "/" + name + ".png", name);
        ASSERT_NE(expected, nullptr);
        // ReadPicture returns a texture of its own here, so the pixels are compared, not the
        // pointers.
        EXPECT_EQ(image->overrideSprite->texture->pixels, expected->pixels);
        EXPECT_FALSE(image->raycastTarget) << "drags start on the surface below";
        // The label stays, localized, but drawn clear: the words show once.
        auto* label = panel->FindDescendant(labelName)->GetComponent<kel::Text>();
        EXPECT_TRUE(label->Object().ActiveInHierarchy());
        EXPECT_EQ(label->color.a, 0.0f);
        // The picture's name is also the label's key in the table, so both follow from one word.
        EXPECT_EQ(label->text, TiaoLocalizationManager::Instance->GetTiaoValue(name));
    }
}

// Traditional Chinese has no folder of its own and must end up with the same pictures as the other
// Chinese setting.
INSTANTIATE_TEST_SUITE_P(Languages, StartPicturesTest,
                         ::testing::Values(PictureLanguage{kel::SystemLanguage::English, "english"},
                                           PictureLanguage{kel::SystemLanguage::Chinese, "chinese"},
                                           PictureLanguage{kel::SystemLanguage::ChineseTraditional, "chinese"}),
                         [](const auto& info) {
                             // Named by system language, as two of the cases share the folder
                             // "chinese" and would get the same test name from it.
                             return std::string(info.param.system == kel::SystemLanguage::English        ? "English"
                                                : info.param.system == kel::SystemLanguage::Chinese      ? "Chinese"
                                                                                                          : "Traditional");
                         });

}  // namespace
}  // namespace presentationtest
