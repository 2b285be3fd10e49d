#include "src/game/TiaoSoundManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/audio/AudioSource.h"
#include "engine/core/Instance.h"
#include "src/game/GameData.h"
#include "src/game/GameEvents.h"
#include "src/game/PlayEvents.h"

namespace {

// A fixed round, not the game's random numbers: the rules draw on those, and
// the same seed must still give the same game.
struct Shade {
    float pan, semitones;
};
constexpr Shade kBounceShades[] = {{0.0f, 0.0f},  {-0.2f, 0.6f}, {0.15f, -0.5f}, {-0.1f, -0.9f},
                                   {0.25f, 0.3f}, {-0.25f, 0.9f}, {0.1f, -0.3f}};
constexpr float kBreakPans[] = {-0.15f, 0.0f, 0.15f};

}  // namespace

TiaoSoundManager* TiaoSoundManager::Instance = nullptr;

void TiaoSoundManager::OnCreate() {
    Instance = this;
    PlayEvents::Smashing.Add(this, [this](TiaoRoad&) { PlaySmash(); });
    GameEvents::LeveledUp.Add(this, [this] { PlayLevelUp(); });
    GameEvents::Revived.Add(this, [this] { PlayRevive(); });
}

void TiaoSoundManager::OnDestroy() {
    PlayEvents::Smashing.Remove(this);
    GameEvents::LeveledUp.Remove(this);
    GameEvents::Revived.Remove(this);
    if (Instance == this) Instance = nullptr;
}

void TiaoSoundManager::PlayBot() {
    const Shade& shade = kBounceShades[bounces_++ % std::size(kBounceShades)];
    PlayIfSoundOn(BoltAudio, {.pan = shade.pan, .pitch = std::exp2(shade.semitones / 12.0f)});
}

void TiaoSoundManager::PlayBtn() { PlayIfSoundOn(BtnAudio); }

void TiaoSoundManager::PlayCoin() { PlayIfSoundOn(CoinAudio); }

void TiaoSoundManager::PlayGameOver() { PlayIfSoundOn(gameover); }

void TiaoSoundManager::PlaySmash() { PlayIfSoundOn(smash); }

void TiaoSoundManager::PlayLevelUp() { PlayIfSoundOn(levelup); }

void TiaoSoundManager::PlayRevive() { PlayIfSoundOn(revive); }

// The button's click, quieter, so it sits under the level's jingle.
void TiaoSoundManager::PlayTick(float rise) {
    PlayIfSoundOn(BtnAudio, {.volume = 0.3f, .pitch = 1 + 0.5f * std::clamp(rise, 0.0f, 1.0f)});
}

void TiaoSoundManager::PlayBreak(int i) {
    if (breaksound.empty()) return;
    int last = static_cast<int>(breaksound.size()) - 1;
    const int step = std::clamp(i, 0, last);
    // The pan goes on stepping where the last chime repeats.
    PlayIfSoundOn(breaksound[step], {.pan = kBreakPans[static_cast<std::size_t>(std::max(i, 0)) % std::size(kBreakPans)]});
}

void TiaoSoundManager::PlayIfSoundOn(const std::shared_ptr<kel::AudioClip>& clip, const kel::Voicing& voicing) {
    // Without the boot scene's flag there is no sound.
    GameData* data = kel::InstanceOf<GameData>();
    if (!data || !data->Sound()) return;
    if (Audio) Audio->PlayOneShot(clip, voicing);
}
