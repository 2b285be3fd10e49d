#pragma once
// Plays clips for its object. PlayOneShot hands the clip to the installed
// backend at once (several may overlap), at the source's volume times the
// shot's; a voicing also places and tunes that one shot. Nothing plays while the source is
// disabled (its object inactive) or muted, for a missing clip, or without a
// backend; none of these is an error.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace kel {

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;  // what Play() plays
    float volume = 1;                 // 0..1
    bool mute = false;
    bool playOnEnable = false;        // plays `clip` whenever enabled

    void Play() { PlayOneShot(clip); }
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, const Voicing& voicing);

protected:
    void OnEnable() override;
};

}  // namespace kel
