#pragma once
// The templates of the tower scene, registered as resources:
//   "TiaoRoad"        the ring: a TiaoRoad (stored type Normal) and, below the
//                     pieces, the "TowerPlatform" trigger the ball enters when
//                     it drops through the gap
//   "plant/00"        a safe piece: the 30° sector of position 0
//   "plantDeath/00"   deadly: a raised slab over the piece it covers
//   "plantDeath/01"   deadly: a lower slab with spikes, from level 3 on
//   "SplashFX"        the bounce splash: particles and a flat decal
// (the ball models "Item/00".."11" come from BallModels.h)
// The pieces' measures are in content/common/TowerMeasures.h.
#include "content/common/TowerMeasures.h"
#include "engine/core/Resources.h"

namespace content {

void RegisterTowerTemplates(const TowerMaterials& materials);
// Gives every deadly piece of the standing tower its high-contrast rim, or takes it away.
void ShowDeadlyEdges(bool on);

}  // namespace content
