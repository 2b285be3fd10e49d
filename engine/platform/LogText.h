#pragma once
// Outside text (keys, names, addresses) put into a log line stays on that one
// line: control characters become '?'.
#include <string>
#include <string_view>

namespace kel {

inline std::string OneLineForLog(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

}  // namespace kel
