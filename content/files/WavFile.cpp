/*
 * Turns a WAV asset into 16-bit samples. ReadWav fetches the bytes and ParseWav walks the chunks,
 * taking channels and rate from the format chunk and returning at the first data chunk. Other
 * encodings and chunks that run past the end give no sound.
 */
#include "content/files/WavFile.h"

#include "engine/platform/Assets.h"

namespace content {

namespace {

// Lowest byte first. The casts to unsigned char keep bytes from 0x80 up from sign-extending over
// the others; the caller checks the range.
std::uint32_t Get32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t Get16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

std::optional<PcmSound> ParseWav(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
    PcmSound sound;
    bool haveFormat = false;
    // Chunks: four-letter id, 32-bit size, body padded to an even length.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::string id = b.substr(at, 4);
        // Held in 64 bits so that adding a huge size to body cannot wrap round and pass the bounds
        // check.
        std::uint64_t size = Get32(b, at + 4);
        std::size_t body = at + 8;
        if (body + size > b.size()) return std::nullopt;
        if (id == "fmt ") {
            // The size is tested first because the bit depth is read at offset 14.
            if (size < 16 || Get16(b, body) != 1 || Get16(b, body + 14) != 16) return std::nullopt;
            sound.channels = Get16(b, body + 2);
            sound.sampleRate = static_cast<int>(Get32(b, body + 4));
            haveFormat = sound.channels > 0 && sound.sampleRate > 0;
        } else if (id == "data") {
            if (!haveFormat) return std::nullopt;
            // An odd last byte is dropped.
            sound.samples.resize(static_cast<std::size_t>(size / 2));
            for (std::size_t i = 0; i < sound.samples.size(); ++i)
                sound.samples[i] = static_cast<std::int16_t>(Get16(b, body + i * 2));
            return sound;
        }
        // A body of 5 bytes at 20 puts the next chunk at 26.
        at = body + static_cast<std::size_t>(size) + (size & 1);
    }
    return std::nullopt;
}

std::optional<PcmSound> ReadWav(const std::string& name) {
    std::optional<std::vector<std::uint8_t>> bytes = kel::Assets::Read(name);
    if (!bytes) return std::nullopt;
    return ParseWav(std::string(bytes->begin(), bytes->end()));
}

}  // namespace content
