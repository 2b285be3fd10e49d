#include "src/game/TiaoSoundManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Instance.h"
#include "src/game/GameData.h"
#include "src/game/GameEvents.h"
#include "src/game/PlayEvents.h"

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

void TiaoSoundManager::PlayBot() { PlayIfSoundOn(BoltAudio); }

void TiaoSoundManager::PlayBtn() { PlayIfSoundOn(BtnAudio); }

void TiaoSoundManager::PlayCoin() { PlayIfSoundOn(CoinAudio); }

void TiaoSoundManager::PlayGameOver() { PlayIfSoundOn(gameover); }

void TiaoSoundManager::PlaySmash() { PlayIfSoundOn(smash); }

void TiaoSoundManager::PlayLevelUp() { PlayIfSoundOn(levelup); }

void TiaoSoundManager::PlayRevive() { PlayIfSoundOn(revive); }

void TiaoSoundManager::PlayBreak(int i) {
    if (breaksound.empty()) return;
    int last = static_cast<int>(breaksound.size()) - 1;
    PlayIfSoundOn(breaksound[std::clamp(i, 0, last)]);
}

void TiaoSoundManager::PlayIfSoundOn(const std::shared_ptr<kel::AudioClip>& clip) {
    // Without the boot scene's flag there is no sound.
    GameData* data = kel::InstanceOf<GameData>();
    if (!data || !data->Sound()) return;
    if (Audio) Audio->PlayOneShot(clip);
}
