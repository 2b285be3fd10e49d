/*
 * Prepares the downloaded configuration for use: Clean makes it one trimmed line, then Split cuts
 * it into fields or Version reads just the first.
 */
#include "src/push/PushConfig.h"

namespace pushcfg {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::string Clean(std::string_view downloaded) {
    std::string text(downloaded);
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::vector<std::string> Split(std::string_view cleaned) {
    std::vector<std::string> fields;
    while (true) {
        std::size_t comma = cleaned.find(',');
        // Without a comma the count is npos, so the whole rest becomes the last field; "a," ends
        // with an empty one.
        fields.emplace_back(cleaned.substr(0, comma));
        if (comma == std::string_view::npos) return fields;
        cleaned.remove_prefix(comma + 1);
    }
}

std::string Version(std::string_view cfg) { return std::string(cfg.substr(0, cfg.find(','))); }

}  // namespace pushcfg
