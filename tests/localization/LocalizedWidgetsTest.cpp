// Labels and images that follow the player's language.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/localization/TiaoLocalizationImage.h"
#include "src/localization/TiaoLocalizationText.h"
#include "tests/localization/LocalizationWorld.h"

namespace {

using gametest::LocalizationWorld;
using gametest::Table;
using kel::SystemLanguage;

const std::string kTexts = Table("id,key,english,chinese", "1,done,Done,完成\n1,home,Home,主页");

// A sprite with just a name and a size: the name ends up in the path of the packaged copy, and the
// size shows whether a rect was resized.
std::shared_ptr<kel::Sprite> Picture(const std::string& name, float width, float height) {
    auto sprite = std::make_shared<kel::Sprite>();
    sprite->name = name;
    sprite->rect = {0, 0, width, height};
    return sprite;
}

struct LabelWorld : LocalizationWorld {
    // A label as a scene sets it up: text and key first, then it comes alive.
    kel::Text* MakeLabel(const std::string& shown, const std::string& key) {
        // The builder writes label through a reference, so it has to run inside Instantiate,
        // before this method returns the pointer.
        kel::Text* label = nullptr;
        kel::Instantiate(kel::MakeTemplate("Label", [&](kel::SceneObject& o) {
            label = o.AddComponent<kel::Text>();
            label->text = shown;
            o.AddComponent<TiaoLocalizationText>()->key = key;
        }));
        return label;
    }
};

// The device is Chinese so that the lookup shows: a label left alone or read from the English
// column would not match. HOME finds the row home because keys ignore letter case.
TEST(LocalizedText, TheKeyOrTheLabelsOwnTextIsLookedUp) {
    struct Case {
        const char* shown;
        const char* key;
        const char* expected;
    } cases[] = {
        {"done", "", "完成"},        // no key: the scene's text is the key
        {"anything", "HOME", "主页"},
        {"anything", "missing", ""},  // the table's answer, even when empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown + std::string("/") + c.key);
        LabelWorld world;
        world.MakeManager(kTexts, SystemLanguage::ChineseTraditional);
        kel::Text* label = world.MakeLabel(c.shown, c.key);
        EXPECT_EQ(label->text, c.expected) << "as it is shown, before any frame draws it";
        world.Step();
        EXPECT_EQ(label->text, c.expected);
    }
}

// With no key, the text done becomes the key at the first showing. The refresh still gives Done
// although the label reads stale by then, so the key has to be kept from that first showing and
// not taken again from the text.
TEST(LocalizedText, ShowingTheLabelAgainRefreshesIt) {
    LabelWorld world;
    world.MakeManager(kTexts);
    kel::Text* label = world.MakeLabel("done", "");
    world.Step();
    label->text = "stale";
    label->Object().SetActive(false);
    EXPECT_EQ(label->text, "stale");
    label->Object().SetActive(true);
    EXPECT_EQ(label->text, "Done");
}

// No manager is made here. The label keeps done, unlike a label whose key is missing from a loaded
// table, which turns empty.
TEST(LocalizedText, WithoutATableTheLabelStaysAsItIs) {
    LabelWorld world;
    kel::Text* label = world.MakeLabel("done", "");
    world.Step();
    EXPECT_EQ(label->text, "done");
}

struct ImageWorld : LocalizationWorld {
    // Registered resources outlive a world, so they are cleared on both sides; a copy left by one
    // test would otherwise be found by the next.
    ImageWorld() { kel::resources::Clear(); }
    ~ImageWorld() { kel::resources::Clear(); }

    // The packaged copy of a picture for one language folder.
    void Package(const std::string& folder, const std::string& name, float width, float height) {
        // The folder goes into the sprite's name, title-chinese for instance, so a test can tell
        // which copy was shown.
        auto copy = Picture(name + "-" + folder, width, height);
        kel::resources::Register("Localization/" + folder + "/" + name,
                                 kel::MakeTemplate(name, [copy](kel::SceneObject& o) {
                                     // The builder holds its own shared pointer to the copy, which
                                     // keeps the sprite alive after Package has returned.
                                     o.AddComponent<kel::SpriteRenderer>()->sprite = copy;
                                 }));
    }
    kel::Image* MakeImage(const std::string& pictureName, bool resetSize) {
        kel::Image* image = nullptr;
        kel::Instantiate(kel::MakeTemplate("Picture", [&](kel::SceneObject& o) {
            // 100 by 100 matches neither the 64 by 64 picture nor a packaged copy, so a size check
            // tells where the rect came from.
            o.AddComponent<kel::RectTransform>()->SetSizeDelta({100, 100});
            image = o.AddComponent<kel::Image>();
            image->sprite = Picture(pictureName, 64, 64);
            o.AddComponent<TiaoLocalizationImage>()->ResetSize = resetSize;
        }));
        return image;
    }
};

TEST(LocalizedImage, TheLanguagesCopyIsShownInPlaceOfThePicture) {
    ImageWorld world;
    world.Package("chinese", "title", 40, 20);
    world.Package("english", "title", 80, 30);
    world.MakeManager(kTexts, SystemLanguage::ChineseTraditional);  // reads the "chinese" folder
    kel::Image* image = world.MakeImage("title", true);
    world.Step();

    ASSERT_NE(image->overrideSprite, nullptr);
    EXPECT_EQ(image->overrideSprite->name, "title-chinese");
    EXPECT_EQ(image->sprite->name, "title");  // the own picture stays: it names the copy
    EXPECT_EQ(kel::RectOf(image->Object())->SizeDelta(), glm::vec2(40, 20));
    EXPECT_TRUE(world.log.Contains("chinese"));
}

// The copy replaces the picture here too; ResetSize decides just whether the rect takes the copy's
// 80 by 30.
TEST(LocalizedImage, KeepsItsRectWhenToldNotToResize) {
    ImageWorld world;
    world.Package("english", "title", 80, 30);
    world.MakeManager(kTexts);
    kel::Image* image = world.MakeImage("title", false);
    world.Step();
    ASSERT_NE(image->overrideSprite, nullptr);
    EXPECT_EQ(image->overrideSprite->name, "title-english");
    EXPECT_EQ(kel::RectOf(image->Object())->SizeDelta(), glm::vec2(100, 100));
}

// A copy for another language does not stand in, and the size stays even with ResetSize on,
// because the resize needs a copy to measure.
TEST(LocalizedImage, WithoutACopyThePictureAndSizeStay) {
    ImageWorld world;
    world.Package("chinese", "title", 40, 20);
    world.MakeManager(kTexts);  // English device, no English copy
    kel::Image* image = world.MakeImage("title", true);
    world.Step();
    EXPECT_EQ(image->overrideSprite, nullptr);
    EXPECT_EQ(kel::RectOf(image->Object())->SizeDelta(), glm::vec2(100, 100));
    EXPECT_FALSE(world.log.Contains("english"));
}

}  // namespace
