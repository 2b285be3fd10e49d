/*
 * Builds clips in either of two forms, samples in memory or a path to load later.
 */
#include "engine/audio/AudioClip.h"

namespace kel {

// `channels` stays 1, so the samples count as mono.
std::shared_ptr<AudioClip> MakeClip(std::string name, std::vector<std::int16_t> samples, int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples = std::move(samples);
    clip->sampleRate = sampleRate;
    return clip;
}

// `samples` stays empty, which selects the path and makes Seconds return 0.
std::shared_ptr<AudioClip> ClipFromFile(std::string name, std::string path) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->path = std::move(path);
    return clip;
}

}  // namespace kel
