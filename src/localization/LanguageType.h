#pragma once
// The languages of the localization table. Member names are used verbatim as
// table column names, as folders of localized pictures and in log lines.
#include <optional>
#include <string_view>

enum class LanguageType : int { Default = 0, english = 1, chinese = 2, chinesetraditional = 3 };

// The member name: "english", "chinese", "chinesetraditional", "Default".
const char* LanguageName(LanguageType type);
// The member spelled exactly (letter case included); nullopt for anything else.
std::optional<LanguageType> LanguageFromName(std::string_view name);
