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
#include "engine/core/Resources.h"

namespace content {

struct TowerMaterials;

void RegisterTowerTemplates(const TowerMaterials& materials);

// Geometry of the pieces (flat heights relative to the ring's pivot).
inline constexpr float kPieceInnerRadius = 0.95f;
inline constexpr float kPieceOuterRadius = 2.4f;
inline constexpr float kPieceTop = 0.0f;
inline constexpr float kPieceBottom = -0.35f;

}  // namespace content
