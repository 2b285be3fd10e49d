#pragma once
// Where sounds go. One backend is installed at a time as Service<AudioBackend>
// (engine/core/Services.h): SDL's audio device in the windowed game, a recording one in
// tests; with none installed, playing is a no-op. Play is called on the
// frame-loop thread only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Services.h"

namespace kel {

// How one play of a clip sounds: how loud, where it stands between the
// speakers, and how fast it runs (pitch 2 is an octave up and half as long).
struct Voicing {
    static constexpr float kLowestPitch = 0.5f, kHighestPitch = 2.0f;
    float volume = 1;  // 0..1
    float pan = 0;     // -1 left, 0 the middle (as recorded), 1 right
    float pitch = 1;   // kLowestPitch..kHighestPitch

    // Within those ranges; a value that is no number takes its default.
    Voicing Clamped() const;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts the clip once; several clips may overlap. The voicing is clamped.
    virtual void Play(const std::shared_ptr<const AudioClip>& clip, const Voicing& voicing) = 0;
    // The app left the screen: what sounds stops where it is and goes on
    // from there once unpaused (AudioPause joins this to the engine's pause).
    virtual void SetPaused(bool paused) {}
};

// Joins the engine's pause (Engine::SetPaused) to the installed backend's:
// the app adds one to the engine.
class AudioPause final : public EngineSystem {
public:
    void AppPaused(bool paused) override;
};

// Remembers what was played; tests read it back.
class RecordingAudioBackend final : public AudioBackend {
public:
    struct Played {
        std::string clip;
        float volume, pan, pitch;
    };
    void Play(const std::shared_ptr<const AudioClip>& clip, const Voicing& voicing) override;
    void SetPaused(bool paused) override { paused_ = paused; }

    bool Paused() const { return paused_; }
    const std::vector<Played>& Log() const { return played_; }
    std::vector<std::string> ClipNames() const;  // in play order
    void Clear() { played_.clear(); }

private:
    std::vector<Played> played_;
    bool paused_ = false;
};

// Says each clip as it is handed on ("sound: bounce") to the backend it
// wraps, which plays it: what a tester compares with what was heard.
class LoggingAudioBackend final : public AudioBackend {
public:
    explicit LoggingAudioBackend(std::unique_ptr<AudioBackend> inner) : inner_(std::move(inner)) {}
    void Play(const std::shared_ptr<const AudioClip>& clip, const Voicing& voicing) override;
    void SetPaused(bool paused) override { inner_->SetPaused(paused); }

private:
    std::unique_ptr<AudioBackend> inner_;
};

namespace audio {

// Installs a fresh recording backend as Service<AudioBackend> and returns it.
RecordingAudioBackend& InstallRecording();
// Hands a clip to the installed Service<AudioBackend>, its voicing clamped;
// nothing happens without a backend or a clip.
void Play(const std::shared_ptr<const AudioClip>& clip, const Voicing& voicing = {});

}  // namespace audio
}  // namespace kel
