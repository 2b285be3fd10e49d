/*
 * Cleans up a play request and routes it to the installed backend. audio::Play clamps the voicing
 * before the virtual call; the recording backend then stores those values, and the logging one
 * forwards them unchanged.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace kel {

namespace {

float Within(float value, float lowest, float highest, float otherwise) {
    // NaN is tested first because its comparisons are all false, so std::clamp would return it.
    return std::isnan(value) ? otherwise : std::clamp(value, lowest, highest);
}

}  // namespace

Voicing Voicing::Clamped() const {
    // Volume 1.5, pan NaN and pitch 0.1 become 1, 0 and 0.5.
    return {Within(volume, 0, 1, 1), Within(pan, -1, 1, 0), Within(pitch, kLowestPitch, kHighestPitch, 1)};
}

void AudioPause::AppPaused(bool paused) {
    if (AudioBackend* backend = Service<AudioBackend>::Get()) backend->SetPaused(paused);
}

void RecordingAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, const Voicing& voicing) {
    // Copies the name, so the record does not keep the clip alive.
    played_.push_back({clip->name, voicing.volume, voicing.pan, voicing.pitch});
}

std::vector<std::string> RecordingAudioBackend::ClipNames() const {
    std::vector<std::string> names;
    for (const Played& p : played_) names.push_back(p.clip);
    return names;
}

void LoggingAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, const Voicing& voicing) {
    log::Info("sound: " + clip->name);
    inner_->Play(clip, voicing);
}

namespace audio {

RecordingAudioBackend& InstallRecording() {
    // The unchecked downcast relies on Install returning the object just made.
    return static_cast<RecordingAudioBackend&>(*Service<AudioBackend>::Install(std::make_unique<RecordingAudioBackend>()));
}

void Play(const std::shared_ptr<const AudioClip>& clip, const Voicing& voicing) {
    AudioBackend* backend = Service<AudioBackend>::Get();
    if (clip && backend) backend->Play(clip, voicing.Clamped());
}

}  // namespace audio
}  // namespace kel
