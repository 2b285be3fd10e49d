#include "engine/audio/AudioBackend.h"

#include <algorithm>

namespace kel {

void RecordingAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume) {
    played_.push_back({clip->name, volume});
}

std::vector<std::string> RecordingAudioBackend::ClipNames() const {
    std::vector<std::string> names;
    for (const Played& p : played_) names.push_back(p.clip);
    return names;
}

namespace audio {

namespace {
std::unique_ptr<AudioBackend>& Installed() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
}  // namespace

AudioBackend* Install(std::unique_ptr<AudioBackend> backend) {
    Installed() = std::move(backend);
    return Installed().get();
}

RecordingAudioBackend& InstallRecording() {
    return static_cast<RecordingAudioBackend&>(*Install(std::make_unique<RecordingAudioBackend>()));
}

AudioBackend* Backend() { return Installed().get(); }

void Play(const std::shared_ptr<const AudioClip>& clip, float volume) {
    if (clip && Backend()) Backend()->Play(clip, std::clamp(volume, 0.0f, 1.0f));
}

}  // namespace audio
}  // namespace kel
