// Every fixed text of every panel follows the player's language, and the
// start panel's title and hint are pictures in that language.
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/files/PictureFile.h"
#include "engine/core/Messages.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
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

class LocalizedScreensTest : public ::testing::Test, public gametest::GameWorld {
protected:
    LocalizedScreensTest() : GameWorld(WithUi()) {}
    void Boot(kel::SystemLanguage language) {
        kel::resources::Clear();
        kel::Device::OverrideLanguage(language);
        kel::Screen::SetSize(720, 1280);
        ASSERT_TRUE(GameWorld::Boot());
        Step(2);
    }
    ~LocalizedScreensTest() override {
        Stop();
        kel::Device::OverrideLanguage(std::nullopt);
        kel::messages::Clear();
    }
};

TEST_F(LocalizedScreensTest, EveryLabelThatCodeDoesNotWriteCarriesAKeyOfTheTable) {
    Boot(kel::SystemLanguage::English);
    UIManager& ui = *UIManager::Instance;
    // Numbers and composed texts that the panels write themselves.
    std::set<const kel::Text*> written = {ui.InGamePanel->txtScore, ui.InGamePanel->txtLevel,
                                          ui.InGamePanel->txtStage, ui.GameOverPanel->dones};
    kel::SceneObject* overlay = engine->KeepAliveScene().FindRoot("SdkOverlay");
    ASSERT_NE(overlay, nullptr);
    written.insert(overlay->FindDescendant("Countdown")->GetComponent<kel::Text>());
    for (const char* name : {"txtNextLevel", "ScoreLine", "LevelCompleteText", "LevelScore", "NextLevelText"})
        written.insert(ui.Object().FindDescendant(name)->GetComponent<kel::Text>());
    auto* table = TiaoLocalizationManager::Instance;
    int localized = 0;
    for (kel::SceneObject* root : {&ui.Object(), overlay})
        for (kel::Text* label : root->GetComponentsInChildren<kel::Text>(true)) {
            if (written.contains(label)) continue;
            SCOPED_TRACE(label->Object().name);
            auto* l10n = label->Object().GetComponent<TiaoLocalizationText>();
            ASSERT_NE(l10n, nullptr) << "a fixed text that stays English";
            for (LanguageType language : {LanguageType::english, LanguageType::chinese})
                EXPECT_FALSE(table->dicLanguage[language][l10n->key].empty()) << l10n->key << " in " << LanguageName(language);
            ++localized;
        }
    EXPECT_GT(localized, 15);
}

// The level complete panel names the level done and the next in the
// player's language, the numbers where the table's text puts them.
struct LevelCompleteWords {
    kel::SystemLanguage language;
    const char *title, *next;
};

class LevelCompleteWordsTest : public LocalizedScreensTest, public ::testing::WithParamInterface<LevelCompleteWords> {};

TEST_P(LevelCompleteWordsTest, NameTheLevelDoneAndTheNext) {
    Boot(GetParam().language);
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
        std::string labelName = std::string(name) == "title" ? "Title" : "StartHint";
        kel::SceneObject* picture = panel->FindDescendant(labelName + "Picture");
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->GetComponent<TiaoLocalizationImage>(), nullptr);
        auto* image = picture->GetComponent<kel::Image>();
        EXPECT_EQ(image->sprite->name, name) << "the own picture names the lookup";
        ASSERT_NE(image->overrideSprite, nullptr);
        std::shared_ptr<kel::Texture> expected = content::ReadPicture(
            std::string("Localization/") + GetParam().folder + "/" + name + ".png", name);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(image->overrideSprite->texture->pixels, expected->pixels);
        EXPECT_FALSE(image->raycastTarget) << "drags start on the surface below";
        // The label stays, localized, but drawn clear: the words show once.
        auto* label = panel->FindDescendant(labelName)->GetComponent<kel::Text>();
        EXPECT_TRUE(label->Object().ActiveInHierarchy());
        EXPECT_EQ(label->color.a, 0.0f);
        EXPECT_EQ(label->text, TiaoLocalizationManager::Instance->GetTiaoValue(name));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, StartPicturesTest,
                         ::testing::Values(PictureLanguage{kel::SystemLanguage::English, "english"},
                                           PictureLanguage{kel::SystemLanguage::Chinese, "chinese"},
                                           PictureLanguage{kel::SystemLanguage::ChineseTraditional, "chinese"}),
                         [](const auto& info) {
                             return std::string(info.param.system == kel::SystemLanguage::English        ? "English"
                                                : info.param.system == kel::SystemLanguage::Chinese      ? "Chinese"
                                                                                                          : "Traditional");
                         });

}  // namespace
}  // namespace presentationtest
