/*
 * One switch holds the spellings, and the reverse lookup compares against it, so both directions
 * agree.
 */
#include "src/localization/LanguageType.h"

#include <array>

namespace {
// A new language needs an entry here as well as in the switch, or LanguageFromName will not find
// it.
constexpr std::array kLanguages{LanguageType::Default, LanguageType::english, LanguageType::chinese,
                                LanguageType::chinesetraditional};
}

const char* LanguageName(LanguageType type) {
    switch (type) {
        case LanguageType::Default: return "Default";
        case LanguageType::english: return "english";
        case LanguageType::chinese: return "chinese";
        case LanguageType::chinesetraditional: return "chinesetraditional";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Default";
}

std::optional<LanguageType> LanguageFromName(std::string_view name) {
    for (LanguageType type : kLanguages)
        if (name == LanguageName(type)) return type;
    return std::nullopt;
}
