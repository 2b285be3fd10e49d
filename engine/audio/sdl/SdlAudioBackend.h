#pragma once
// Plays clips on SDL's audio device: every Play starts a one-shot voice, up to
// 16 at once, so sounds overlap; when all are busy the oldest one gives way.
// A clip's PCM samples are converted to the device's format and kept as a
// chunk on first play (file clips, WAV, are loaded from their path once); the
// chunk goes when nobody holds the clip any more.
//
// The voices are mixed here, in floating point, in the device's own callback
// (no mixer library: nothing else plays): a limiter with an instant attack
// keeps the sum under full scale, so a run of overlapping chimes gets quieter
// for a moment instead of cracking. A voice's pan turns the far one of the
// front pair down (the middle plays both sides as recorded); its pitch reads
// the chunk faster or slower, between samples by a straight line.
//
// No audio device (CI, Xvfb, a machine without sound) is not an error: one
// log line, and every Play is silent.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace kel {

class SdlAudioBackend final : public AudioBackend {
public:
    static constexpr int kChannels = 16;

    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void Play(const std::shared_ptr<const AudioClip>& clip, const Voicing& voicing) override;
    // Paused, the device is fed silence and every voice keeps its place.
    void SetPaused(bool paused) override;
    static constexpr float kCeiling = 0.97f;  // the mix's highest sample, of full scale

    bool HasDevice() const { return open_; }
    std::size_t CachedChunks() const { return chunks_.size(); }
    std::size_t Conversions() const { return conversions_; }  // clips turned into chunks so far
    int PlayingChannels() const;                              // channels sounding right now

private:
    // Samples in the device's format, interleaved.
    using Chunk = std::vector<std::int16_t>;
    const Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    void DropUnused();
    static void MixVoices(void* self, unsigned char* stream, int length);

    struct Voice {
        const Chunk* chunk;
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
        std::unique_ptr<Chunk> chunk;  // none: the clip cannot be played
    };
    bool open_ = false;
    bool initedAudio_ = false;
    std::uint32_t device_ = 0;  // SDL_AudioDeviceID
    int deviceRate_ = 44100;
    std::unordered_map<const AudioClip*, Entry> chunks_;
    std::size_t conversions_ = 0;
};

}  // namespace kel
