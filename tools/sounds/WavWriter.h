#pragma once
// Writes 16-bit PCM as a RIFF WAVE file.
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

// False when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate, int channels = 1);

}  // namespace synth
