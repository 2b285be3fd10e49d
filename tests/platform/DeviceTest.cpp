/*
 * Checks how the platform layer works out the player's language, handles calendar dates, reads the
 * clock and opens addresses. Pure functions are run through tables of input and expected result,
 * and each failing row prints its own input. The device calls read state shared by the whole
 * process: environment variables, a language override and replaceable services. Those tests
 * therefore put their own values in place first, and clear the override or service again before
 * they end.
 */
#include "engine/platform/Device.h"

#include "engine/core/Log.h"
#include "tests/platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace kel {
namespace {

TEST(Device, LanguageFromLocale) {
    using L = SystemLanguage;
    struct Case {
        const char* language;
        const char* country;
        L expected;
    };
    // A script in the language text beats the country, so "zh_Hans" with "HK" is simplified.
    // Without a script the region decides, whether it comes as the country or inside the text as
    // in "zh_TW"; with neither, the result is plain Chinese. Case is ignored, and the language
    // code must match whole, so "zho" and "e" are Other. Empty text and "C" count as English.
    const Case cases[] = {
        {"zh", "TW", L::ChineseTraditional}, {"zh", "HK", L::ChineseTraditional},
        {"zh", "mo", L::ChineseTraditional}, {"zh", "CN", L::ChineseSimplified},
        {"zh", "SG", L::ChineseSimplified},  {"zh", "", L::Chinese},
        {"ZH", "", L::Chinese},              {"zh-Hant", "", L::ChineseTraditional},
        {"zh_Hans", "HK", L::ChineseSimplified}, {"zh_TW", "", L::ChineseTraditional},
        {"zh-Hant-HK", "", L::ChineseTraditional}, {"en", "US", L::English},
        {"en", "", L::English},              {"EN-gb", "", L::English},
        {"", "", L::English},                {"C", "", L::English},
        {"ja", "JP", L::Other},              {"zho", "", L::Other},
        {"e", "", L::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageFromLocale(c.language, c.country), c.expected) << c.language << "_" << c.country;
}

TEST(Device, SystemLanguageComesFromTheLocaleUnlessOverridden) {
    testing::ScopedEnv lang("LANG", "zh_TW.UTF-8");
    // These three outrank LANG, so a value set on the machine running the tests would decide the
    // result.
    testing::ScopedEnv language("LANGUAGE", nullptr), all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
    EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::ChineseTraditional);
    // Changing the variable between two calls shows that the locale is read afresh and not
    // remembered from the first call.
    lang.Set("fr_FR.UTF-8");
    EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::Other);

    Device::OverrideLanguage(LanguageFromFlag("chinese"));
    EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::Chinese);
    Device::OverrideLanguage(LanguageFromFlag("english"));
    EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::English);
    // An empty override hands the choice back to the locale, still French here. The override
    // outlives this test, so leaving it set would change the language tests that follow.
    Device::OverrideLanguage(std::nullopt);
    EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::Other);
    // Flag names are case-sensitive. An unknown one gives nullopt, the same value that means "no
    // override".
    EXPECT_EQ(LanguageFromFlag("Chinese"), std::nullopt);
}

// Linux's own order for the language of messages, not SDL's (which reads LANG first).
TEST(Device, SystemLanguageFollowsTheMessageLocaleOrder) {
    // A null pointer stands for a variable that is not set. In "zh_TW:en" the first entry of the
    // list wins.
    struct Case {
        const char *languageList, *all, *messages, *lang;
        SystemLanguage expected;
    } cases[] = {
        {nullptr, "en_US.UTF-8", nullptr, "zh_CN.UTF-8", SystemLanguage::English},
        {"en", nullptr, nullptr, "zh_CN.UTF-8", SystemLanguage::English},
        {nullptr, "zh_CN.UTF-8", nullptr, nullptr, SystemLanguage::ChineseSimplified},
        {nullptr, nullptr, "zh_CN.UTF-8", "en_US.UTF-8", SystemLanguage::ChineseSimplified},
        {nullptr, nullptr, nullptr, "zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_TW:en", nullptr, nullptr, "en_US.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_TW", nullptr, nullptr, "C", SystemLanguage::English},  // the C locale ignores LANGUAGE
        {nullptr, nullptr, nullptr, "fr_FR.UTF-8@euro", SystemLanguage::Other},
        {nullptr, nullptr, nullptr, nullptr, SystemLanguage::English},
    };
    testing::ScopedEnv languageList("LANGUAGE", nullptr), all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr),
        lang("LANG", nullptr);
    for (const Case& c : cases) {
        // All four are set for each row, nulls included, so nothing carries over from the row
        // before.
        languageList.Set(c.languageList);
        all.Set(c.all);
        messages.Set(c.messages);
        lang.Set(c.lang);
        EXPECT_EQ(Device::GetSystemLanguage(), c.expected)
            << (c.languageList ? c.languageList : "-") << " " << (c.all ? c.all : "-") << " "
            << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(Device, ParseDate) {
    struct Case {
        const char* text;
        std::optional<Date> expected;
    };
    // Three shapes are read: year-month-day with dashes or with slashes, and month/day/year with
    // slashes only. The year needs four digits, month and day one or two, and the whole text must
    // match, without spaces or a time. The day is checked against its month: 2000 has a February
    // 29, 1900 has none.
    const Case cases[] = {
        {"2026-03-07", Date{2026, 3, 7}}, {"2026-3-7", Date{2026, 3, 7}},
        {"3/7/2026", Date{2026, 3, 7}},   {"12/31/1999", Date{1999, 12, 31}},
        {"2026/12/1", Date{2026, 12, 1}}, {"2024-02-29", Date{2024, 2, 29}},
        {"2000-02-29", Date{2000, 2, 29}}, {"0001-01-01", Date{1, 1, 1}},
        {"9999-12-31", Date{9999, 12, 31}},
        // impossible dates
        {"2026-02-30", std::nullopt}, {"2023-02-29", std::nullopt}, {"1900-02-29", std::nullopt},
        {"2026-13-01", std::nullopt}, {"2026-00-10", std::nullopt}, {"2026-04-31", std::nullopt},
        {"2026-01-00", std::nullopt}, {"0000-01-01", std::nullopt}, {"2/30/2026", std::nullopt},
        // other shapes
        {"", std::nullopt}, {"0", std::nullopt}, {"2026-03-07x", std::nullopt}, {" 2026-03-07", std::nullopt},
        {"2026-03-07 ", std::nullopt}, {"2026-03-07 00:00:00", std::nullopt}, {"2026/03-07", std::nullopt},
        {"26-03-07", std::nullopt}, {"20260-3-7", std::nullopt}, {"2026-003-7", std::nullopt},
        {"3/7/26", std::nullopt}, {"7.3.2026", std::nullopt}, {"2026-+3-07", std::nullopt},
        {"2026--3-07", std::nullopt}, {"3-7-2026", std::nullopt}, {"2026-03-", std::nullopt},
        {"２０２６-03-07", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDate(c.text), c.expected) << '"' << c.text << '"';
}

TEST(Device, FormatShortDateIsZeroPaddedAndReadsBack) {
    for (Date d : {Date{2026, 3, 7}, Date{1, 1, 1}, Date{9999, 12, 31}, Date{2024, 2, 29}}) {
        std::string text = FormatShortDate(d);
        EXPECT_EQ(text.size(), 10u) << text;
        // ParseDate returns an optional, which equals a date only when it holds one, so a refused
        // text fails here too.
        EXPECT_EQ(ParseDate(text), d) << text;
    }
    EXPECT_EQ(FormatShortDate({2026, 3, 7}), "2026-03-07");
    EXPECT_EQ(FormatShortDate({987, 11, 23}), "0987-11-23");
}

TEST(Device, AddDaysCrossesMonthsYearsAndLeapDays) {
    struct Case {
        Date from;
        int days;
        Date expected;
    };
    // 2100 is no leap year, so February 28 is followed by March 1. Going back 3650 days from
    // 2026-03-07 crosses the leap days of 2024 and 2020; ten years are 3652 days, so the result is
    // two days later, 2016-03-09.
    const Case cases[] = {
        {{2026, 3, 7}, 0, {2026, 3, 7}},    {{2026, 1, 31}, 1, {2026, 2, 1}},
        {{2026, 12, 31}, 1, {2027, 1, 1}},  {{2027, 1, 1}, -1, {2026, 12, 31}},
        {{2024, 2, 28}, 1, {2024, 2, 29}},  {{2023, 2, 28}, 1, {2023, 3, 1}},
        {{2024, 3, 1}, -1, {2024, 2, 29}},  {{2100, 2, 28}, 1, {2100, 3, 1}},
        {{2026, 3, 7}, 365, {2027, 3, 7}},  {{2024, 1, 1}, 366, {2025, 1, 1}},
        {{2026, 3, 7}, -3650, {2016, 3, 9}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from.AddDays(c.days), c.expected) << FormatShortDate(c.from) << " + " << c.days;
}

TEST(Device, DatesCompareByYearThenMonthThenDay) {
    // The earlier date has the larger month and day, so only the year can decide. The extra
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_LT((Date{2025, 12, 31}), (Date{2026, 1, 1}));
    EXPECT_LT((Date{2026, 1, 31}), (Date{2026, 2, 1}));
    EXPECT_LT((Date{2026, 2, 1}), (Date{2026, 2, 2}));
    EXPECT_EQ((Date{2026, 2, 1}), (Date{2026, 2, 1}));
    EXPECT_GT((Date{2026, 2, 1}), (Date{2025, 3, 31}));
}

// A local noon, far from any daylight-saving switch at midnight.
std::time_t LocalNoon(int year, int month, int day) {
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so December 2026 becomes 126 and 11.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    // A negative value lets mktime find out whether daylight saving applies; 0 would put noon an
    // hour off while it does.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

TEST(Device, TodayFollowsTheTestClockOverConsecutiveDays) {
    std::time_t now = LocalNoon(2026, 12, 30);
    std::optional<Service<Clock>::ForTests> clock;
    // The lambda holds now by reference, so adding to now moves the clock without installing
    // another.
    clock.emplace(std::make_unique<Clock>(Clock{[&] { return now; }}));
    EXPECT_EQ(Device::Today(), (Date{2026, 12, 30}));
    now += 24 * 3600;
    EXPECT_EQ(Device::Today(), (Date{2026, 12, 31}));
    now += 24 * 3600;
    EXPECT_EQ(Device::Today(), (Date{2027, 1, 1}));
    EXPECT_EQ(Device::Today().AddDays(-1), (Date{2026, 12, 31}));
    EXPECT_EQ(Device::Now(), now);

    clock.reset();
    // Taken before Device::Now(), so the real clock can only read the same or later.
    std::time_t before = std::time(nullptr);
    std::time_t real = Device::Now();
    EXPECT_GE(real, before);
}

TEST(Device, OnlyWebAddressesAreOpened) {
    // Declared before the opener, whose lambda refers to it, so it is destroyed after it.
    std::vector<std::string> opened;
    std::optional<Service<UrlOpener>::ForTests> opener;
    opener.emplace(std::make_unique<UrlOpener>(UrlOpener{[&](const std::string& url) {
        opened.push_back(url);
        return true;
    }}));
    for (const char* url : {"https://play.example.com/store?id=1", "http://example.com", "HTTPS://EXAMPLE.COM"}) {
        EXPECT_TRUE(Device::OpenURL(url)) << url;
    }
    // Refused are other schemes, a missing host or colon, and a space or line break anywhere, even
    // in front.
    for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "intent://x", "ftp://example.com",
                            "https://", "https//example.com", "https://a b", "https://a\nb", " https://a"}) {
        SCOPED_TRACE(url);
        // A new capture for each address makes the count below cover that address alone.
        LogCapture log;
        EXPECT_FALSE(Device::OpenURL(url));
        ASSERT_EQ(log.Lines().size(), 1u);
        // The address with a line break must not split its log line in two.
        EXPECT_EQ(log.Lines()[0].text.find('\n'), std::string::npos);
    }
    opener.reset();
    // The opener got just the three accepted addresses, in order and with their case unchanged.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.example.com/store?id=1", "http://example.com",
                                                "HTTPS://EXAMPLE.COM"}));
}

}  // namespace
}  // namespace kel
