/*
 * Both PlayOneShot overloads and Play end in the Voicing one, which applies the source's state
 * before audio::Play.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"

namespace kel {

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    PlayOneShot(oneShot, Voicing{.volume = volumeScale});
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, const Voicing& voicing) {
    if (!IsEnabled() || mute) return;
    Voicing shot = voicing;
    // Clamped only afterwards: 0.5 times a shot of 1.5 gives 0.75.
    shot.volume *= volume;
    audio::Play(oneShot, shot);
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

}  // namespace kel
