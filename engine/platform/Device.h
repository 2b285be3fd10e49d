#pragma once
// Device services: system language, local calendar date and its short text,
// opening a web address.
//
// Pure helpers (LanguageFromLocale, Date, FormatShortDate, ParseDate,
// IsOpenableUrl) are free functions; Device holds the language override and
// reads two services (engine/core/Services.h) that tests replace: the Clock
// and the UrlOpener.
#include <compare>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Services.h"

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

    // Now, from the installed Clock; the system clock when none is.
    static std::time_t Now();
    // The local calendar date of Now().
    static Date Today();

    // Opens an http/https address: through the installed UrlOpener, else in
    // the browser (SDL_OpenURL). Other schemes are refused; refusals and
    // failures write a log line and return false.
    static bool OpenURL(const std::string& url);
};

// Service<Clock>: the time Device::Now() reads (tests pick a day).
struct Clock {
    std::function<std::time_t()> now;
};

// Service<UrlOpener>: how Device::OpenURL opens an accepted address.
struct UrlOpener {
    std::function<bool(const std::string&)> open;
};

}  // namespace kel
