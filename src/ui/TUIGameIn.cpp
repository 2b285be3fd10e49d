#include "src/ui/TUIGameIn.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/data/TGameData.h"
#include "src/game/TLevelManager.h"

namespace {

int LevelModFive() { return TLevelManager::Instance->TCurrentLevel % 5; }

}  // namespace

void TUIGameIn::Start() { SetBestScore(); }

// The stage label reads two less than the level's ring count.
void TUIGameIn::ShowLevelAndStage() {
    txtLevel->text = std::to_string(TGameData::Instance->TLevel());
    txtStage->text = std::to_string(LevelModFive() + 13);
}

void TUIGameIn::UpdateScore() {
    txtScore->text = std::to_string(TGameData::Instance->TScore());
    ShowLevelAndStage();
    float stage = static_cast<float>(TLevelManager::Instance->TCurrentStage);
    slider->SetValue((stage + 1) / static_cast<float>(LevelModFive() + 15));
    end->SetActive(slider->Value() >= 1);
}

void TUIGameIn::SetBestScore() {
    txtScore->text = std::to_string(TGameData::Instance->TScoreBest());
    ShowLevelAndStage();
    slider->SetValue(0);
    end->SetActive(false);
}
