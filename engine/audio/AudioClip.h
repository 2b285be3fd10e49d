#pragma once
// A sound: 16-bit PCM samples in memory, or a file the backend loads.
// Shared by pointer (std::shared_ptr<AudioClip>).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kel {

struct AudioClip {
    std::string name;
    std::vector<std::int16_t> samples;  // interleaved when channels > 1
    int sampleRate = 44100;
    int channels = 1;
    std::string path;  // used when `samples` is empty

    float Seconds() const {
        return samples.empty() || sampleRate <= 0 || channels <= 0
                   ? 0.0f
                   : static_cast<float>(samples.size()) / (static_cast<float>(sampleRate) * channels);
    }
};

std::shared_ptr<AudioClip> MakeClip(std::string name, std::vector<std::int16_t> samples, int sampleRate = 44100);
std::shared_ptr<AudioClip> ClipFromFile(std::string name, std::string path);

}  // namespace kel
