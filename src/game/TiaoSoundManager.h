#pragma once
// TiaoSoundManager: plays the game's one-shot sounds on Audio, each only while
// the stored sound flag is on (read anew for every sound, so a switch takes
// effect with the next one). Break sounds are indexed by the rings passed in
// the current fall; past the end of the list the last one plays again.
// It hears the moments the rules announce by itself: a smash (the crunch), a
// level complete (the jingle) and a revive (the whoosh). The thud of a death
// is played by the death moment (content/effects/DeathMoment), as it begins.
// Sounds heard again and again are not played twice alike: each bounce a
// little off the middle and up to a semitone off its pitch, the chimes of a
// fall stepping across the middle.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace kel {
class AudioSource;
}

class TiaoSoundManager final : public kel::Behaviour {
public:
    static TiaoSoundManager* Instance;

    kel::AudioSource* Audio = nullptr;
    std::shared_ptr<kel::AudioClip> BoltAudio;  // bounce
    std::shared_ptr<kel::AudioClip> CoinAudio;
    std::shared_ptr<kel::AudioClip> BtnAudio;
    std::shared_ptr<kel::AudioClip> gameover;  // the thud of a death
    std::shared_ptr<kel::AudioClip> smash;     // a ring smashed by the armed ball
    std::shared_ptr<kel::AudioClip> levelup;   // the level complete
    std::shared_ptr<kel::AudioClip> revive;    // the ball back in play
    std::shared_ptr<kel::AudioClip> bgm;       // editor slot, never played
    std::vector<std::shared_ptr<kel::AudioClip>> breaksound;

    void PlayBot();
    void PlayBreak(int i);
    void PlayBtn();
    void PlayCoin();
    void PlayGameOver();
    void PlaySmash();
    void PlayLevelUp();
    void PlayRevive();
    // A soft tick of a figure counting up, higher as `rise` goes 0 → 1.
    void PlayTick(float rise);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void PlayIfSoundOn(const std::shared_ptr<kel::AudioClip>& clip, const kel::Voicing& voicing = {});

    unsigned bounces_ = 0;  // played in this scene: picks the next bounce's voicing
};
