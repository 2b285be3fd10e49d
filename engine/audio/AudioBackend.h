#pragma once
// Where sounds go. One backend is installed at a time (SDL_mixer in the
// windowed game, a recording one in tests); with none installed, playing is
// a no-op. Play is called on the frame-loop thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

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

// Installs `backend` (nullptr: none), destroying the previous one; returns
// the installed backend.
AudioBackend* Install(std::unique_ptr<AudioBackend> backend);
// Installs a fresh recording backend and returns it.
RecordingAudioBackend& InstallRecording();
AudioBackend* Backend();  // nullptr when none is installed
// Hands a clip to the backend; nothing happens without a backend or a clip.
void Play(const std::shared_ptr<const AudioClip>& clip, float volume = 1);

}  // namespace audio
}  // namespace kel
