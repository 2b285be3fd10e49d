/*
 * Plays at the source's volume times the call's scale; audio::Play clamps the product, so 1 times
 * 1.5 plays at 1.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"

namespace kel {

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!IsEnabled() || mute) return;
    audio::Play(oneShot, volume * volumeScale);
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

}  // namespace kel
