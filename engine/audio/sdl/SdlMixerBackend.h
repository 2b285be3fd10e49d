#pragma once
// Plays clips through SDL2_mixer: every Play starts a one-shot on a free
// channel of 16, so sounds overlap; when all are busy the oldest one gives
// way. A clip's PCM samples are converted to the device's format and kept as
// a Mix_Chunk on first play (file clips are loaded from their path once);
// the chunk goes when nobody holds the clip any more.
//
// No audio device (CI, Xvfb, a machine without sound) is not an error: one
// log line, and every Play is silent.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace kel {

class SdlMixerBackend final : public AudioBackend {
public:
    static constexpr int kChannels = 16;

    SdlMixerBackend();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    void Play(const std::shared_ptr<const AudioClip>& clip, float volume) override;

    bool HasDevice() const { return open_; }
    std::size_t CachedChunks() const { return chunks_.size(); }
    std::size_t Conversions() const { return conversions_; }  // clips turned into chunks so far
    int PlayingChannels() const;                              // channels sounding right now

private:
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    void DropUnused();

    struct Entry {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    bool open_ = false;
    bool initedAudio_ = false;
    std::unordered_map<const AudioClip*, Entry> chunks_;
    std::size_t conversions_ = 0;
};

}  // namespace kel
