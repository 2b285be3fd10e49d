#pragma once
// Outside text (keys, names, addresses, messages) put into a log line stays on
// that one line and short: control characters become '?', and text past
// maxBytes (kMaxLogEcho unless said) is cut (at a character boundary) with its full size noted.
#include <cstddef>
#include <string>
#include <string_view>

namespace kel {

inline constexpr std::size_t kMaxLogEcho = 300;

inline std::string OneLineForLog(std::string_view text, std::size_t maxBytes = kMaxLogEcho) {
    std::size_t keep = text.size();
    if (keep > maxBytes) {
        keep = maxBytes;
        while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
    }
    std::string out(text.substr(0, keep));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (keep < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace kel
