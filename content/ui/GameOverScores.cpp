/*
 * Takes a copy of the best score when the object is created, then rewrites the score line each
 * time the panel is enabled and judges "new best" against that copy.
 */
#include "content/ui/GameOverScores.h"

#include <string>

#include "engine/core/Instance.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "src/data/TGameData.h"
#include "src/localization/TiaoLocalizationManager.h"

namespace content {
namespace {

std::string Localized(const char* key) {
    auto* table = kel::InstanceOf<TiaoLocalizationManager>();
    // With no localization table the key itself is shown.
    return table ? table->GetTiaoValue(key) : std::string(key);
}

}  // namespace

void GameOverScores::OnCreate() {
    if (TGameData* data = kel::InstanceOf<TGameData>()) bestAtLoad_ = data->TScoreBest();
}

void GameOverScores::OnEnable() {
    TGameData* data = kel::InstanceOf<TGameData>();
    if (!data) return;
    if (line)
        line->text = Localized("score") + " " + std::to_string(data->TScore()) + "   " + Localized("best") + " " +
                     std::to_string(data->TScoreBest());
    // The stored best may already include this game, so the score must beat the copy from load.
    // With 50 at load, a score of 60 and a stored best of 60 show the mark; a score of 50 does
    // not.
    if (newBest) newBest->SetActive(data->TScore() > bestAtLoad_ && data->TScore() >= data->TScoreBest());
}

}  // namespace content
