/*
 * Answers what language the system speaks, what day it is locally, and whether and how a web
 * address is opened. The text and date helpers work on their arguments alone, and the Device
 * methods feed them with what the environment, SDL or the installed services report. The language
 * override is the one piece of state kept here, behind a mutex. Time and address opening first ask
 * an installed service and fall back to the C library or SDL.
 */
#include "engine/platform/Device.h"

#include "engine/core/Log.h"
#include "engine/core/LogText.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace kel {
namespace {

std::mutex g_deviceMutex;
std::optional<SystemLanguage> g_languageOverride;

// Handles ASCII only, so the result does not depend on the C library's locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// A script outranks the country: "Hant" with "CN" is still Traditional. Without a script, TW, HK
// and MO give Traditional, another country such as "SG" Simplified, and no country plain Chinese.
SystemLanguage ChineseFor(std::string_view script, std::string_view country) {
    if (EqualsNoCase(script, "Hant")) return SystemLanguage::ChineseTraditional;
    if (EqualsNoCase(script, "Hans")) return SystemLanguage::ChineseSimplified;
    for (std::string_view traditional : {"TW", "HK", "MO"})
        if (EqualsNoCase(country, traditional)) return SystemLanguage::ChineseTraditional;
    return country.empty() ? SystemLanguage::Chinese : SystemLanguage::ChineseSimplified;
}

// Reads a run of min..max ASCII digits, advancing pos.
std::optional<int> ReadNumber(std::string_view s, std::size_t& pos, int minDigits, int maxDigits) {
    int value = 0;
    int digits = 0;
    // Stops at maxDigits even when more digits follow. For "123" with a maximum of 2 it reads 12
    // and leaves the 3, on which the caller's separator or end check then fails. The limit of at
    // most 4 digits also keeps value far from overflow.
    while (digits < maxDigits && pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits < minDigits) return std::nullopt;
    return value;
}

bool ReadChar(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

enum class Field { Year, Month, Day };

// One accepted layout: three fields joined by one separator.
std::optional<Date> ReadLayout(std::string_view s, char separator, const Field (&order)[3]) {
    Date d;
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && !ReadChar(s, pos, separator)) return std::nullopt;
        bool year = order[i] == Field::Year;
        std::optional<int> n = ReadNumber(s, pos, year ? 4 : 1, year ? 4 : 2);
        if (!n) return std::nullopt;
        (order[i] == Field::Year ? d.year : order[i] == Field::Month ? d.month : d.day) = *n;
    }
    // Text left over after the third field is refused, and so is a date that does not exist, such
    // as 2026-02-30.
    if (pos != s.size() || !IsValidDate(d)) return std::nullopt;
    return d;
}

// Converts without checking, so the month and day must already be in range or be tested by the
// caller.
std::chrono::year_month_day ToChrono(const Date& d) {
    return std::chrono::year{d.year} / std::chrono::month{static_cast<unsigned>(d.month)} /
           std::chrono::day{static_cast<unsigned>(d.day)};
}

#if defined(__linux__) && !defined(__ANDROID__)
// The language messages are shown in, as the C library and gettext pick it
// (SDL puts LANG first and reads neither LC_ALL nor LC_MESSAGES): LC_ALL, then
// LC_MESSAGES, then LANG; a LANGUAGE list comes first unless that is "C".
std::optional<std::string> MessagesLocale() {
    // An empty variable counts as unset, so the search goes on to the next one.
    auto set = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value && *value ? std::optional<std::string>(value) : std::nullopt;
    };
    std::optional<std::string> locale = set("LC_ALL");
    if (!locale) locale = set("LC_MESSAGES");
    if (!locale) locale = set("LANG");
    // These values end the search before LANGUAGE is looked at; "C.UTF-8" is caught by its prefix.
    if (!locale || *locale == "C" || *locale == "POSIX" || locale->starts_with("C.")) return locale;
    if (std::optional<std::string> list = set("LANGUAGE")) {
        // Only the first entry counts: "zh_TW:en" gives "zh_TW". A list that starts with a colon
        // has an empty first entry and leaves the locale in force.
        std::string first = list->substr(0, list->find(':'));
        if (!first.empty()) return first;
    }
    return locale;
}
#endif

}  // namespace

SystemLanguage LanguageFromLocale(std::string_view language, std::string_view country) {
    std::size_t cut = language.find_first_of("-_");
    std::string_view primary = language.substr(0, cut);
    std::string_view script;
    if (cut != std::string_view::npos) {
        // "zh-Hant", "zh_TW", "zh-Hant-TW": a 4-letter part is a script, a 2-letter one a region.
        std::string_view rest = language.substr(cut + 1);
        while (!rest.empty()) {
            std::size_t next = rest.find_first_of("-_");
            std::string_view part = rest.substr(0, next);
            if (part.size() == 4) script = part;
            // A country passed by the caller wins over the region in the tag: "zh_TW" with "CN" is
            // read as CN, and with "" as TW.
            if (part.size() == 2 && country.empty()) country = part;
            rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
        }
    }
    // "C" and "POSIX" are what a system without a chosen language reports.
    if (primary.empty() || primary == "C" || primary == "POSIX" || EqualsNoCase(primary, "en"))
        return SystemLanguage::English;
    if (EqualsNoCase(primary, "zh")) return ChineseFor(script, country);
    return SystemLanguage::Other;
}

std::optional<SystemLanguage> LanguageFromFlag(std::string_view flag) {
    if (flag == "english") return SystemLanguage::English;
    if (flag == "chinese") return SystemLanguage::Chinese;
    return std::nullopt;
}

Date Date::AddDays(int n) const {
    // Counting in sys_days lets the calendar handle month ends and leap years: 2024-02-28 plus 2
    // days is 2024-03-01. The result is not held to the years IsValidDate accepts.
    std::chrono::year_month_day r{std::chrono::sys_days{ToChrono(*this)} + std::chrono::days{n}};
    return {static_cast<int>(r.year()), static_cast<int>(static_cast<unsigned>(r.month())),
            static_cast<int>(static_cast<unsigned>(r.day()))};
}

bool IsValidDate(const Date& d) {
    // The ranges come first so that the casts in ToChrono get values that chrono can hold; ok()
    // then catches days the month does not have.
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31 &&
           ToChrono(d).ok();
}

std::string FormatShortDate(const Date& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::optional<Date> ParseDate(std::string_view text) {
    using F = Field;
    // The layouts cannot be confused, as the year needs four digits. "2026/3/7" fails the
    // month-first try, which reads 20 and then meets a 2 instead of a slash, and matches the last
    // one.
    if (auto d = ReadLayout(text, '-', {F::Year, F::Month, F::Day})) return d;
    if (auto d = ReadLayout(text, '/', {F::Month, F::Day, F::Year})) return d;
    return ReadLayout(text, '/', {F::Year, F::Month, F::Day});
}

bool IsOpenableUrl(std::string_view url) {
    std::size_t schemeEnd = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
    if (schemeEnd == 0 || url.size() == schemeEnd) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

SystemLanguage Device::GetSystemLanguage() {
    {
        // The lock covers only the override and is released before the system is asked.
        std::lock_guard lock(g_deviceMutex);
        if (g_languageOverride) return *g_languageOverride;
    }
#if defined(__linux__) && !defined(__ANDROID__)
    if (std::optional<std::string> locale = MessagesLocale()) {
        std::string_view name = *locale;
        // Cuts the character set and modifier: "zh_TW.UTF-8" becomes "zh_TW", and "C.UTF-8"
        // becomes "C", which counts as English.
        return LanguageFromLocale(name.substr(0, name.find_first_of(".@")), "");
    }
    return SystemLanguage::English;
#endif
    SDL_Locale* locales = SDL_GetPreferredLocales();
    SystemLanguage language = SystemLanguage::English;
    // SDL gives null when it knows no locale, and a null language marks the end of its list; in
    // both cases English stays.
    if (locales && locales[0].language)
        language = LanguageFromLocale(locales[0].language, locales[0].country ? locales[0].country : "");
    SDL_free(locales);
    return language;
}

void Device::OverrideLanguage(std::optional<SystemLanguage> language) {
    std::lock_guard lock(g_deviceMutex);
    g_languageOverride = language;
}

std::time_t Device::Now() {
    Clock* clock = Service<Clock>::Get();
    // A Clock installed without a function falls back to the system time as well.
    return clock && clock->now ? clock->now() : std::time(nullptr);
}

Date Device::Today() {
    std::time_t now = Now();
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0, so 126 and 2 mean March 2026.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

bool Device::OpenURL(const std::string& url) {
    // Checked before the service is looked up, so an installed opener receives accepted addresses
    // only.
    if (!IsOpenableUrl(url)) {
        log::Info("device: refusing to open \"" + OneLineForLog(url) + "\": only http and https addresses are opened");
        return false;
    }
    if (UrlOpener* opener = Service<UrlOpener>::Get(); opener && opener->open) return opener->open(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::Info("device: cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace kel
