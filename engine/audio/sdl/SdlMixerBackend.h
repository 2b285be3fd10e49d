#pragma once
// Plays clips through SDL2_mixer: every Play starts a one-shot voice, up to
// 16 at once, so sounds overlap; when all are busy the oldest one gives way.
// A clip's PCM samples are converted to the device's format and kept as a
// Mix_Chunk on first play (file clips are loaded from their path once); the
// chunk goes when nobody holds the clip any more.
//
// The voices are mixed here, in floating point, rather than on the mixer's
// channels (which add and clip in 16 bits): a limiter with an instant attack
// keeps the sum under full scale, so a run of overlapping chimes gets quieter
// for a moment instead of cracking. A voice's pan turns the far one of the
// front pair down (the middle plays both sides as recorded); its pitch reads
// the chunk faster or slower, between samples by a straight line.
//
// No audio device (CI, Xvfb, a machine without sound) is not an error: one
// log line, and every Play is silent.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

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

    // Opens SDL_mixer now, from any thread, so the first backend finds it
    // open; false when it cannot be opened.
    static bool OpenLibrary();

    void Play(const std::shared_ptr<const AudioClip>& clip, const Voicing& voicing) override;
    // Paused, the device is fed silence and every voice keeps its place.
    void SetPaused(bool paused) override;
    static constexpr float kCeiling = 0.97f;  // the mix's highest sample, of full scale

    bool HasDevice() const { return open_; }
    std::size_t CachedChunks() const { return chunks_.size(); }
    std::size_t Conversions() const { return conversions_; }  // clips turned into chunks so far
    int PlayingChannels() const;                              // channels sounding right now

private:
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    void DropUnused();
    static void MixVoices(void* self, unsigned char* stream, int length);

    struct Voice {
        const Mix_Chunk* chunk;
        double at;    // the next frame; between two when the pitch is not 1
        double step;  // frames read per frame played: the pitch
        float gain;   // the volume, on every channel
        float left, right;  // the pan's share on the front pair (channels 0 and 1)
    };
    mutable std::mutex voicesMutex_;  // the audio thread mixes what Play starts
    std::vector<Voice> voices_;       // oldest first
    bool paused_ = false;             // under voicesMutex_
    int deviceChannels_ = 2;
    float release_ = 0.0f;   // the limiter's fall per frame
    float envelope_ = 0.0f;  // audio thread only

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
