/*
 * Turns a comma-separated table into one dictionary per language and answers key lookups from
 * them. OnCreate has the language chosen from the device, then ReadTable cuts the text into lines
 * and fills dicLanguage one column at a time. Keys pass through NormalizeKey both when stored and
 * when looked up, so letter case and outer blanks do not matter. A failure ends the reading with a
 * log line, but the columns finished before it stay usable.
 */
#include "src/localization/TiaoLocalizationManager.h"

#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"

TiaoLocalizationManager* TiaoLocalizationManager::Instance = nullptr;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Lower-case, then trimmed: how keys are stored and looked up.
std::string NormalizeKey(std::string_view key) {
    std::string lower(key);
    // Only A to Z change; the bytes of other characters pass as they are. " OK_Btn " ends up as
    // "ok_btn".
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return std::string(Trim(lower));
}

// Empty parts are kept so that column positions hold: "1,,x" gives "1", "" and "x", and an empty
// string gives one empty part. Quotes have no meaning, so every separator ends a part. The parts
// are views into the caller's text, which must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    while (true) {
        std::size_t cut = s.find(sep);
        parts.push_back(s.substr(0, cut));
        if (cut == std::string_view::npos) return parts;
        s.remove_prefix(cut + 1);
    }
}

// Trimmed as a whole, carriage returns turned into blanks, cut at line feeds.
std::vector<std::string_view> TableLines(std::string& text) {
    for (char& c : text)
        if (c == '\r') c = ' ';
    return Split(Trim(text), '\n');
}

struct Failure {
    std::size_t column = 0;  // header cell being worked on
    std::size_t line = 0;    // line being read
    std::string what;
};

using Dictionaries = std::map<LanguageType, std::unordered_map<std::string, std::string>>;

// Fills dicLanguage column by column; stops at the first failure.
std::optional<Failure> ReadTable(const std::string& table, Dictionaries& dicLanguage) {
    // The views in lines, rows and header all point into this copy, so it has to live as long as
    // they do.
    std::string text = table;
    std::vector<std::string_view> lines = TableLines(text);
    if (lines.size() < 3) return Failure{0, 0, "the table has fewer than 3 lines"};

    // Cut once; every language column walks the same rows.
    std::vector<std::vector<std::string_view>> rows(lines.size());
    for (std::size_t j = 4; j < lines.size(); ++j) rows[j] = Split(lines[j], ',');

    std::vector<std::string_view> header = Split(lines[2], ',');
    // Column 1 holds the key, so languages begin at column 2. With the header
    // "id,key,english,chinese", the row "1,Start,Play,开始" stores "start" as "Play" when i is 2 and
    // as "开始" when i is 3.
    for (std::size_t i = 2; i < header.size(); ++i) {
        std::string_view name = Trim(header[i]);
        if (name.empty()) continue;
        std::optional<LanguageType> language = LanguageFromName(name);
        if (!language) return Failure{i, 0, "no language is named \"" + std::string(name) + "\""};

        std::unordered_map<std::string, std::string> texts;
        std::size_t j = 0;
        if (lines.size() >= 5) {
            for (j = 4; j < lines.size(); ++j) {
                const std::vector<std::string_view>& cells = rows[j];
                // Split returns at least one part, so cells[0] exists even for an empty line.
                if (Trim(lines[j]).empty() || Trim(cells[0]).empty()) continue;
                if (cells.size() < 2) return Failure{i, j, "the row has no key cell"};
                if (cells[1].empty()) continue;
                // Rows skipped above may be short; any other row needs a cell for this language,
                // though that cell may be empty.
                if (cells.size() <= i) return Failure{i, j, "the row has no text for " + std::string(name)};
                // The first text of a key wins; a later row only gets a log line.
                if (!texts.try_emplace(NormalizeKey(cells[1]), cells[i]).second)
                    kel::log::Info("has same key:" + std::string(cells[1]));
            }
        }
        // Added only once the whole column is read, so a failure in the middle drops this language
        // and keeps the earlier ones.
        if (!dicLanguage.emplace(*language, std::move(texts)).second)
            return Failure{i, j, "the language " + std::string(name) + " has two columns"};
    }
    return std::nullopt;
}

void LogFailure(const Failure& failure) {
    kel::log::Error("load data failed   err key" + std::to_string(failure.column) + "__" +
                    std::to_string(failure.line) + "_" + failure.what);
}

}  // namespace

void TiaoLocalizationManager::OnCreate() {
    Instance = this;
    if (!data) {
        // LoadTData would pick the language, but it is not reached without a table, and localized
        // pictures still depend on languageType.
        LoadLanguage();
        LogFailure({0, 0, "no localization table was given"});
        return;
    }
    LoadTData(*data);
}

void TiaoLocalizationManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TiaoLocalizationManager::LoadLanguage() {
    switch (kel::Device::GetSystemLanguage()) {
        case kel::SystemLanguage::Chinese:
        case kel::SystemLanguage::ChineseSimplified:
        // Devices set to traditional Chinese get the chinese column too; this switch never selects
        // chinesetraditional.
        case kel::SystemLanguage::ChineseTraditional: languageType = LanguageType::chinese; break;
        case kel::SystemLanguage::English: languageType = LanguageType::english; break;
        case kel::SystemLanguage::Other: break;  // keep the preset language
    }
}

void TiaoLocalizationManager::LoadTData(const std::string& table) {
    LoadLanguage();
    if (std::optional<Failure> failure = ReadTable(table, dicLanguage)) LogFailure(*failure);
}

std::string TiaoLocalizationManager::GetTiaoValue(std::string key) {
    std::string normalized = NormalizeKey(key);
    auto textIn = [&](LanguageType language) -> const std::string* {
        auto map = dicLanguage.find(language);
        if (map == dicLanguage.end()) return nullptr;
        auto found = map->second.find(normalized);
        return found == map->second.end() ? nullptr : &found->second;
    };
    const std::string* text = textIn(languageType);
    // An empty cell counts as untranslated and falls back to english like a missing key; if
    // english has no entry either, the result is an empty string.
    if (!text || text->empty()) text = textIn(LanguageType::english);
    return text ? *text : std::string();
}
