#pragma once
// Where sounds go. One backend is installed at a time as Service<AudioBackend>
// (engine/core/Services.h): SDL_mixer in the windowed game, a recording one in
// tests; with none installed, playing is a no-op. Play is called on the
// frame-loop thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Services.h"

namespace kel {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts the clip once; several clips may overlap. volume 0..1.
    virtual void Play(const std::shared_ptr<const AudioClip>& clip, float volume) = 0;
};

// Remembers what was played; tests read it back.
class RecordingAudioBackend final : public AudioBackend {
public:
    struct Played {
        std::string clip;
        float volume;
    };
    void Play(const std::shared_ptr<const AudioClip>& clip, float volume) override;

    const std::vector<Played>& Log() const { return played_; }
    std::vector<std::string> ClipNames() const;  // in play order
    void Clear() { played_.clear(); }

private:
    std::vector<Played> played_;
};

namespace audio {

// Installs a fresh recording backend as Service<AudioBackend> and returns it.
RecordingAudioBackend& InstallRecording();
// Hands a clip to the installed Service<AudioBackend>; nothing happens without
// a backend or a clip.
void Play(const std::shared_ptr<const AudioClip>& clip, float volume = 1);

}  // namespace audio
}  // namespace kel
