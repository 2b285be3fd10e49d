#include "engine/audio/AudioBackend.h"

#include <algorithm>

namespace kel {

void AudioPause::AppPaused(bool paused) {
    if (AudioBackend* backend = Service<AudioBackend>::Get()) backend->SetPaused(paused);
}

void RecordingAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume) {
    played_.push_back({clip->name, volume});
}

std::vector<std::string> RecordingAudioBackend::ClipNames() const {
    std::vector<std::string> names;
    for (const Played& p : played_) names.push_back(p.clip);
    return names;
}

namespace audio {

RecordingAudioBackend& InstallRecording() {
    return static_cast<RecordingAudioBackend&>(*Service<AudioBackend>::Install(std::make_unique<RecordingAudioBackend>()));
}

void Play(const std::shared_ptr<const AudioClip>& clip, float volume) {
    AudioBackend* backend = Service<AudioBackend>::Get();
    if (clip && backend) backend->Play(clip, std::clamp(volume, 0.0f, 1.0f));
}

}  // namespace audio
}  // namespace kel
