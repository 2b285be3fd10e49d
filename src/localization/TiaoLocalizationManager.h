#pragma once
// TiaoLocalizationManager: every translatable text of the game, one key→text
// map per language column of the table in `data`.
//
// At creation: Instance is set, then LoadTData reads the table, its first step
// (LoadLanguage) picking the language from the device. The maps never change
// afterwards. GetTiaoValue falls back to English when the current language has
// no text for a key.
//
// The table: lines 0, 1 and 3 ignored; line 2 the header (two ignored cells,
// then one LanguageType member name per column); lines 4 on "marker,key,text,
// text…", cut at every comma, no quoting. A failure stops the reading with one
// error line; languages finished before it stay loaded.
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "src/localization/LanguageType.h"

class TiaoLocalizationManager final : public kel::Behaviour {
public:
    static TiaoLocalizationManager* Instance;

    std::optional<std::string> data;  // the table text; set by content from the text asset "localization"
    LanguageType languageType = LanguageType::english;
    std::map<LanguageType, std::unordered_map<std::string, std::string>> dicLanguage;

    // Any letter case, blanks around it allowed; "" when no map knows the key.
    std::string GetTiaoValue(std::string key);

    void LoadLanguage();
    void LoadTData(const std::string& table);

private:
    void OnCreate() override;
    void OnDestroy() override;
};
