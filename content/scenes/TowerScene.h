#pragma once
// What every load of the tower scene "drovak" shares: the sound clips (named,
// empty until the platform fills them with sounds), the five shared materials
// and the colour sets. Made once by RegisterTowerScene; reloading the scene
// reuses them, so a clip or material filled once stays filled.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Color.h"
#include "engine/render/Material.h"

namespace content {

struct TowerClips {
    std::shared_ptr<kel::AudioClip> bounce, coin, button, gameover, bgm;
    std::vector<std::shared_ptr<kel::AudioClip>> breaks;  // one per ring of a fall, "break0".."break7"
};

struct TowerMaterials {
    std::shared_ptr<kel::Material> ball, piece, failPiece, cylinder, unlock;
};

struct ColorSet {
    kel::Color background, ball, piece, failPiece, cylinder;
};

// Whether each load of the tower scene adds the play feedback (Effects.h:
// shatter, splat, squash, shake, +N; BallFeel.h: glow, shadow). On unless
// turned off, as the benchmarks do to weigh what it costs a frame.
void SetPlayFeedback(bool on);

// Valid after RegisterTowerScene (RegisterContent).
TowerClips& TowerSoundClips();
TowerMaterials& TowerSharedMaterials();
const std::vector<ColorSet>& TowerColorSets();

// Placement of the scene, for the harness and tests.
inline constexpr float kBallRadius = 0.3f;
inline constexpr float kBallDistance = 1.5f;  // from the axis, toward the camera (z = -1.5)
inline constexpr float kCameraFollowY = 1.0f;
// The background deepens over the lower part of the view: from the middle of
// it down to this share of the set's colour at the bottom edge.
inline constexpr float kBackgroundShade = 0.8f;
inline constexpr float kBackgroundShadeFrom = 0.5f;

}  // namespace content
