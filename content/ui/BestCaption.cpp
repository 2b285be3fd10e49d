/*
 * Looks up the saved game data once at start and keeps its object active only if the best score is
 * above zero; with no TGameData the object is hidden too.
 */
#include "content/ui/BestCaption.h"

#include "engine/core/Instance.h"
#include "engine/core/SceneObject.h"
#include "src/data/TGameData.h"

namespace content {

void BestCaption::Start() {
    TGameData* data = kel::InstanceOf<TGameData>();
    Object().SetActive(data && data->TScoreBest() > 0);
}

}  // namespace content
