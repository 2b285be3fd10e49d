#pragma once
// Device services: system language, local calendar date and its short text,
// opening a web address, screen size.
//
// Pure helpers (LanguageFromLocale, Date, FormatShortDate, ParseDate,
// IsOpenableUrl) are free functions; Device holds the few process-wide
// settings (language override, clock, URL opener, screen size).
#include <compare>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kel {

enum class SystemLanguage { English, Chinese, ChineseSimplified, ChineseTraditional, Other };

// Maps one locale to a language. language is an ISO 639 code ("zh", "en"),
// possibly carrying a script or region ("zh-Hant", "zh_TW"); country an ISO
// 3166 code ("TW") or empty. Case does not matter.
// zh + TW/HK/MO or Hant → ChineseTraditional; zh + another country or Hans →
// ChineseSimplified; bare zh → Chinese; en, empty, "C" or "POSIX" → English;
// anything else → Other.
SystemLanguage LanguageFromLocale(std::string_view language, std::string_view country);

// The value of the --lang flag: "english" or "chinese"; nullopt for anything else.
std::optional<SystemLanguage> LanguageFromFlag(std::string_view flag);

// A calendar date in the proleptic Gregorian calendar. Compares by year, then
// month, then day.
struct Date {
    int year = 1970;
    int month = 1;
    int day = 1;

    auto operator<=>(const Date&) const = default;
    // The date n days later (earlier for negative n), across months and years.
    // The date itself must be valid.
    Date AddDays(int n) const;
};

bool IsValidDate(const Date& d);  // a real day of years 1 to 9999

// "yyyy-MM-dd", zero padded: {2026, 3, 7} → "2026-03-07".
std::string FormatShortDate(const Date& d);

// Reads "yyyy-MM-dd", "M/d/yyyy" or "yyyy/M/d" (month and day of one or two
// digits, year of four). Anything else — other separators, blanks, signs,
// trailing characters, impossible dates such as 2026-02-30 — gives nullopt.
std::optional<Date> ParseDate(std::string_view text);

// True for an http:// or https:// address without blanks or control characters.
bool IsOpenableUrl(std::string_view url);

class Device {
public:
    // The language of the first preferred locale (SDL_GetPreferredLocales),
    // unless overridden; English when the system names none.
    static SystemLanguage GetSystemLanguage();
    static void OverrideLanguage(std::optional<SystemLanguage> language);  // nullopt: system again

    // Now, from the clock; the real one unless a test set another.
    static std::time_t Now();
    // The local calendar date of Now().
    static Date Today();
    // Lets tests pick the time; nullptr restores the real clock.
    static void SetClockForTests(std::function<std::time_t()> clock);

    // Opens an http/https address in the browser (SDL_OpenURL). Other schemes
    // are refused; refusals and failures write a log line and return false.
    static bool OpenURL(const std::string& url);
    // Replaces how accepted addresses are opened (tests, headless runs);
    // nullptr restores SDL_OpenURL.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    // The screen size in pixels; the windowed runner sets it. Default 720×1280.
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);  // ignored unless both are positive
};

}  // namespace kel
