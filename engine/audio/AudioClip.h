#pragma once
// A sound: 16-bit PCM samples in memory, samples read again when a backend
// first plays it, or a WAV file the backend loads. Shared by pointer
// (std::shared_ptr<AudioClip>).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kel {

struct AudioClip {
    std::string name;
    std::vector<std::int16_t> samples;  // interleaved when channels > 1
    int sampleRate = 44100;
    int channels = 1;
    // When `samples` is empty: reads them (empty when it cannot). A backend
    // keeps its own copy in the device's format, so a clip that never sounds
    // (no sound device) holds no samples at all. `length` is their count.
    std::function<std::vector<std::int16_t>()> readSamples;
    std::size_t length = 0;
    std::string path;  // used when both are missing

    // The samples, read again if the clip does not hold them.
    std::vector<std::int16_t> Samples() const { return samples.empty() && readSamples ? readSamples() : samples; }
    float Seconds() const {
        const std::size_t count = samples.empty() && readSamples ? length : samples.size();
        return count == 0 || sampleRate <= 0 || channels <= 0
                   ? 0.0f
                   : static_cast<float>(count) / (static_cast<float>(sampleRate) * channels);
    }
};

std::shared_ptr<AudioClip> MakeClip(std::string name, std::vector<std::int16_t> samples, int sampleRate = 44100);
std::shared_ptr<AudioClip> ClipFromFile(std::string name, std::string path);

}  // namespace kel
