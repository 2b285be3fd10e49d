#pragma once
// What every load of the tower scene "drovak" shares: the sound clips (named,
// empty until the platform fills them with sounds), the five shared materials
// and the colour sets. Made once by RegisterTowerScene; reloading the scene
// reuses them, so a clip or material filled once stays filled. Their kinds and
// the tower's measures are in content/common/TowerMeasures.h.
#include <vector>

#include "content/common/TowerMeasures.h"

namespace content {

// Whether each load of the tower scene adds the play feedback (Effects.h:
// shatter, splat, squash, shake, +N; BallFeel.h: glow, shadow). On unless
// turned off, as the benchmarks do to weigh what it costs a frame.
void SetPlayFeedback(bool on);

// Valid after RegisterTowerScene (RegisterContent).
TowerClips& TowerSoundClips();
TowerMaterials& TowerSharedMaterials();
const std::vector<ColorSet>& TowerColorSets();

}  // namespace content
