// The localization table: the device language rule, the table format, lookups
// with the English fallback, and every failure that stops the reading.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/text/TextRasterizer.h"
#include "tests/localization/LocalizationWorld.h"

namespace {

using gametest::LocalizationWorld;
using gametest::Table;
using kel::SystemLanguage;

// Texts start at index 2. Index 0 is a marker and index 1 the key, and their header names do not
// matter: tables below that write x,y there load as well.
const std::string kHeader = "id,key,english,chinese";

// A language counts as loaded once it has a dictionary, even an empty one, so the set shows how
// far the reading got before a failure.
std::set<LanguageType> Loaded(const TiaoLocalizationManager& m) {
    std::set<LanguageType> out;
    for (const auto& [language, texts] : m.dicLanguage) out.insert(language);
    return out;
}

// The three Chinese device languages map to chinese and English to english, over a different
// preset. Other keeps the preset, tried with two presets so that a fixed default would be caught.
TEST(LocalizationLanguage, TheDeviceLanguageChoosesTheColumn) {
    struct Case {
        SystemLanguage device;
        LanguageType preset, expected;
    } cases[] = {
        {SystemLanguage::Chinese, LanguageType::english, LanguageType::chinese},
        {SystemLanguage::ChineseSimplified, LanguageType::english, LanguageType::chinese},
        {SystemLanguage::ChineseTraditional, LanguageType::english, LanguageType::chinese},
        {SystemLanguage::English, LanguageType::chinese, LanguageType::english},
        {SystemLanguage::Other, LanguageType::english, LanguageType::english},
        {SystemLanguage::Other, LanguageType::chinesetraditional, LanguageType::chinesetraditional},
    };
    for (const Case& c : cases) {
        LocalizationWorld world;
        auto* m = world.MakeManager(Table(kHeader, "1,hi,Hello,你好"), c.device, c.preset);
        EXPECT_EQ(m->languageType, c.expected) << static_cast<int>(c.device);
        EXPECT_EQ(TiaoLocalizationManager::Instance, m);
    }
}

// Table keys and the key asked for both lose their outer blanks and their letter case, so " Start
// Hint " is found as "start hint". The blank inside stays, which is why starthint finds nothing.
TEST(LocalizationLookup, KeysIgnoreLetterCaseAndBlanks) {
    LocalizationWorld world;
    auto* m = world.MakeManager(Table(kHeader, "1, Start Hint ,Drag,拖动\n1,best,Best,最佳"));
    EXPECT_EQ(m->GetTiaoValue("start hint"), "Drag");
    EXPECT_EQ(m->GetTiaoValue("  START HINT\t"), "Drag");
    EXPECT_EQ(m->GetTiaoValue("Best "), "Best");
    EXPECT_EQ(m->GetTiaoValue("starthint"), "");
}

TEST(LocalizationLookup, EnglishStandsInForAMissingText) {
    LocalizationWorld world;
    // The comma after Done gives the row an empty Chinese cell. Without it the row would be too
    // short, which is an error and not a case for the fallback.
    auto* m = world.MakeManager(Table(kHeader, "1,done,Done,\n1,home,Home,主页"), SystemLanguage::Chinese);
    EXPECT_EQ(m->GetTiaoValue("done"), "Done");  // empty in Chinese
    EXPECT_EQ(m->GetTiaoValue("home"), "主页");
    EXPECT_EQ(m->GetTiaoValue("nowhere"), "");

    // A device language with no column at all reads English.
    LocalizationWorld englishOnly;
    auto* e = englishOnly.MakeManager(Table("id,key,english", "1,home,Home"), SystemLanguage::Chinese);
    EXPECT_EQ(e->GetTiaoValue("home"), "Home");
}

TEST(LocalizationTable, CarriageReturnsBecomeBlanks) {
    LocalizationWorld world;
    // Lines split at the newline, so the carriage return stays at the end of the last cell. The
    // header cell still names chinese with a blank behind it, while text cells are not trimmed.
    std::string table = "a\r\nb\r\n" + kHeader + "\r\nc\r\n1,Use,Use,使用\r\n1,used,In use,使用中\r\n";
    auto* m = world.MakeManager(table, SystemLanguage::Chinese);
    EXPECT_EQ(Loaded(*m), (std::set<LanguageType>{LanguageType::english, LanguageType::chinese}));
    EXPECT_EQ(m->GetTiaoValue("use"), "使用 ");       // the last column keeps the blank
    EXPECT_EQ(m->GetTiaoValue("used"), "使用中");     // the last line lost its ending to the trim
    EXPECT_EQ(m->dicLanguage[LanguageType::english]["use"], "Use");
}

TEST(LocalizationTable, RowsThatAreSkipped) {
    LocalizationWorld world;
    // A blank marker skips the row before its key cell is looked for, so a row of blanks passes
    // where a row of just 7 is an error. A key cell of no length skips the row, but one of blanks
    // is trimmed to the empty key and stored.
    auto* m = world.MakeManager(Table(kHeader,
                                      " ,ghost,Boo,鬼\n"   // blank marker
                                      "1,,Nobody,无\n"     // empty key
                                      "\n   \n"            // blank lines among the rows
                                      "  \n"               // a blank row without a comma
                                      "1,   ,Blank key,空\n"  // blanks are a key: the empty one
                                      "1,kept,Kept,留"));
    EXPECT_EQ(m->GetTiaoValue("ghost"), "");
    EXPECT_EQ(m->GetTiaoValue(""), "Blank key");
    EXPECT_EQ(m->GetTiaoValue("kept"), "Kept");
    EXPECT_EQ(m->dicLanguage[LanguageType::english].size(), 2u);
    EXPECT_TRUE(world.log.Errors().empty());
}

TEST(LocalizationTable, ACommaCutsTheText) {
    LocalizationWorld world;
    // There is no quoting. The row splits into five cells; english takes index 2, chinese takes
    // index 3 with its leading blank, and the fifth cell belongs to no column.
    auto* m = world.MakeManager(Table(kHeader, "1,greet,Hello, world,你好"), SystemLanguage::Chinese);
    EXPECT_EQ(m->dicLanguage[LanguageType::english]["greet"], "Hello");
    EXPECT_EQ(m->GetTiaoValue("greet"), " world");
}

TEST(LocalizationTable, DuplicateKeysKeepTheFirstTextAndAreLoggedPerColumn) {
    LocalizationWorld world;
    // DONE with its blank becomes done and meets the first row's key. Columns are read one after
    // the other, so the clash comes up in both, and the log shows the key as it was written.
    auto* m = world.MakeManager(Table(kHeader, "1,done,First,甲\n2,DONE ,Second,乙"), SystemLanguage::Chinese);
    EXPECT_EQ(m->GetTiaoValue("done"), "甲");
    EXPECT_EQ(m->dicLanguage[LanguageType::english]["done"], "First");
    EXPECT_EQ(world.log.Count("has same key:DONE "), 2);  // once for english, once for chinese
    EXPECT_TRUE(world.log.Errors().empty());
}

TEST(LocalizationTable, FourLinesLoadEveryLanguageEmpty) {
    LocalizationWorld world;
    auto* m = world.MakeManager("a\nb\n" + kHeader + ",, \nd");
    EXPECT_EQ(Loaded(*m), (std::set<LanguageType>{LanguageType::english, LanguageType::chinese}));
    EXPECT_TRUE(m->dicLanguage[LanguageType::english].empty());
    EXPECT_TRUE(world.log.Errors().empty());
}

TEST(LocalizationTable, FailuresStopTheReadingWithOneErrorLine) {
    struct Case {
        const char* what;
        std::optional<std::string> table;
        std::string error;
        std::set<LanguageType> loaded;
    } cases[] = {
        {"no table", std::nullopt, "load data failed   err key0__0_no localization table was given", {}},
        {"empty", "", "load data failed   err key0__0_the table has fewer than 3 lines", {}},
        {"two lines", "a\nb\n\n", "load data failed   err key0__0_the table has fewer than 3 lines", {}},
        {"unknown language", Table("x,y,english,klingon,chinese", "1,k,K,Q,C"),
         "load data failed   err key3__0_no language is named \"klingon\"", {LanguageType::english}},
        {"language in the wrong case", Table("x,y,English", "1,k,K"),
         "load data failed   err key2__0_no language is named \"English\"", {}},
        {"row without a key cell", Table(kHeader, "1,k,K,C\n7"),
         "load data failed   err key2__5_the row has no key cell", {}},
        {"row short of the last column", Table(kHeader, "1,k,K,C\n1,short,S\n1,z,Z,Q"),
         "load data failed   err key3__5_the row has no text for chinese", {LanguageType::english}},
        {"one language twice", Table("x,y,english,english", "1,k,K,L"),
         "load data failed   err key3__5_the language english has two columns", {LanguageType::english}},
        {"one language twice, no rows", "a\nb\nx,y,chinese,chinese\nd",
         "load data failed   err key3__0_the language chinese has two columns", {LanguageType::chinese}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalizationWorld world;
        auto* m = world.MakeManager(c.table);
        EXPECT_EQ(world.log.Errors(), std::vector<std::string>{c.error});
        EXPECT_EQ(Loaded(*m), c.loaded);
    }
}

TEST(LocalizationTable, ABlankHeaderCellIsSkippedButKeepsItsIndex) {
    LocalizationWorld world;
    // chinese is at index 4 of the header and reads cell 4, C. Counting just the named columns
    // would give it the text unused.
    auto* m = world.MakeManager(Table("x,y,english, ,chinese", "1,k,K,unused,C"), SystemLanguage::Chinese);
    EXPECT_EQ(m->GetTiaoValue("k"), "C");
    EXPECT_TRUE(world.log.Errors().empty());
}

TEST(ShippedTable, LoadsCleanlyWithEveryKeyInBothLanguages) {
    LocalizationWorld world;
    auto* m = world.MakeManager(content::LocalizationTableText(), SystemLanguage::Chinese);
    EXPECT_TRUE(world.log.Errors().empty());
    // Duplicate keys are logged without being errors, so they need a check of their own.
    EXPECT_FALSE(world.log.ContainsPrefix("has same key:"));
    const char* keys[] = {"done", "use", "used", "unlockday", "moveunlock", "title", "starthint", "best", "score",
                          "level", "stage", "levelcomplete", "continue", "revive", "revivevideo", "home", "shop",
                          "sound"};
    for (const char* key : keys)
        for (LanguageType language : {LanguageType::english, LanguageType::chinese}) {
            SCOPED_TRACE(std::string(key) + " in " + LanguageName(language));
            // The dictionaries are read directly because GetTiaoValue would put the English text
            // in for a missing Chinese one and hide the gap.
            EXPECT_FALSE(m->dicLanguage[language][key].empty());
        }
    EXPECT_EQ(m->GetTiaoValue("starthint"), "拖动旋转高塔");
    EXPECT_EQ(m->dicLanguage[LanguageType::english]["starthint"], "Drag to turn the tower");
}

// The build cuts its fonts to the characters it draws: every character of
// every text, in every language, must still be in them (not a box), in the
// plain face and behind the display faces; the display faces themselves (the
// rounded one and the bold CJK one) have every character of every text and
// of the numbers the game writes, so no title falls back to a thin face.
TEST(ShippedTable, EveryTextIsDrawnByTheFontsTheBuildCut) {
    LocalizationWorld world;
    auto* m = world.MakeManager(content::LocalizationTableText());
    kel::TextRasterizer fonts;
    ASSERT_TRUE(fonts.Ok());
    const std::vector<std::string> displayFaces = kel::DefaultDisplayFonts();
    ASSERT_EQ(displayFaces.size(), 2u);
    // The empty second list leaves the display faces nothing to fall back on, so a character that
    // fonts would still find in another face fails here.
    kel::TextRasterizer display(displayFaces, {});  // the display faces alone
    ASSERT_TRUE(display.Ok());
    // With no languages loaded the loop below would pass without checking a character, so their
    // number is pinned first.
    ASSERT_EQ(m->dicLanguage.size(), 2u);
    for (const auto& [language, texts] : m->dicLanguage)
        for (const auto& [key, text] : texts)
            for (char32_t c : kel::DecodeUtf8(text)) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                SCOPED_TRACE(key + " in " + LanguageName(language) + ": " + code);
                EXPECT_TRUE(fonts.Draws(c, kel::Typeface::Text));
                EXPECT_TRUE(fonts.Draws(c, kel::Typeface::Display));
                EXPECT_TRUE(display.Draws(c));
            }
    for (char32_t c : kel::DecodeUtf8("+0123456789%")) EXPECT_TRUE(display.Draws(c)) << static_cast<char>(c);
}

TEST(ShippedTable, TheProgramCarriesTheFileAsItIs) {
    // Binary mode keeps the line endings as they are in the file, so the comparison is byte for
    // byte on Windows too.
    std::ifstream file(KEL_LOCALIZATION_CSV, std::ios::binary);
    ASSERT_TRUE(file) << KEL_LOCALIZATION_CSV;
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(content::LocalizationTableText(), text.str());
}

}  // namespace
