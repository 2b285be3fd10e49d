#include "src/game/TiaoSoundManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Instance.h"
#include "src/game/GameData.h"

TiaoSoundManager* TiaoSoundManager::Instance = nullptr;

void TiaoSoundManager::OnCreate() { Instance = this; }

void TiaoSoundManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TiaoSoundManager::PlayBot() { PlayIfSoundOn(BoltAudio); }

void TiaoSoundManager::PlayBtn() { PlayIfSoundOn(BtnAudio); }

void TiaoSoundManager::PlayCoin() { PlayIfSoundOn(CoinAudio); }

void TiaoSoundManager::PlayGameOver() { PlayIfSoundOn(gameover); }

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
