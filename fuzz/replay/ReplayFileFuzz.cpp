// Any bytes as a replay file: reading never fails but with a line that says
// why, and what it reads writes back to a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    replay::ReadResult read = replay::Parse(std::string_view(reinterpret_cast<const char*>(bytes), size));
    if (!read.recording) {
        if (read.error.empty()) std::abort();
        return 0;
    }
    const replay::Recording& rec = *read.recording;
    replay::ReadResult again = replay::Parse(replay::Encode(rec));
    if (!again.recording) std::abort();
    const replay::Recording& back = *again.recording;
    if (!(back.header == rec.header) || back.items != rec.items || back.framesCovered != rec.framesCovered ||
        back.end != rec.end)
        std::abort();
    return 0;
}
