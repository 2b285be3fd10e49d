/*
 * Fills the score, level, stage and progress widgets, looking the managers up afresh each time.
 * Both public methods write the same score text, so the later call decides what it shows. Without
 * a TLevelManager the stage reads 13 and the bar is empty.
 */
#include "src/ui/TUIGameIn.h"

#include <string>

#include "engine/core/Instance.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/data/TGameData.h"
#include "src/game/TLevelManager.h"

namespace {

int LevelModFive() {
    TLevelManager* levels = kel::InstanceOf<TLevelManager>();
    return levels ? levels->TCurrentLevel % 5 : 0;
}

}  // namespace

void TUIGameIn::Start() { SetBestScore(); }

// The stage label reads two less than the level's ring count.
void TUIGameIn::ShowLevelAndStage() {
    if (TGameData* data = kel::InstanceOf<TGameData>()) txtLevel->text = std::to_string(data->TLevel());
    // TCurrentLevel 7 gives 2 + 13 = 15.
    txtStage->text = std::to_string(LevelModFive() + 13);
}

void TUIGameIn::UpdateScore() {
    if (TGameData* data = kel::InstanceOf<TGameData>()) txtScore->text = std::to_string(data->TScore());
    ShowLevelAndStage();
    TLevelManager* levels = kel::InstanceOf<TLevelManager>();
    slider->SetValue(levels ? levels->LevelDone() : 0.0f);
    // Must follow SetValue, as it tests the value the slider now holds.
    end->SetActive(slider->Value() >= 1);
}

void TUIGameIn::SetBestScore() {
    if (TGameData* data = kel::InstanceOf<TGameData>()) txtScore->text = std::to_string(data->TScoreBest());
    ShowLevelAndStage();
    slider->SetValue(0);
    end->SetActive(false);
}
