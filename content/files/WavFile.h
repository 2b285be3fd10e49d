#pragma once
// Reads the sounds the build generates: RIFF WAVE files of 16-bit PCM.
// Any other encoding, or a damaged or missing file, reads as nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace content {

struct PcmSound {
    std::vector<std::int16_t> samples;  // interleaved
    int sampleRate = 0;
    int channels = 0;
};

// The asset `name` ("sounds/bounce.wav"), read through kel::Assets.
std::optional<PcmSound> ReadWav(const std::string& name);
// The same from bytes already in memory.
std::optional<PcmSound> ParseWav(const std::string& bytes);

}  // namespace content
