#pragma once
// What the parts of content share about the tower, whichever builds it: the
// sizes and places of the ball and the pieces, and the kinds of its shared
// clips, materials and colour sets (made by RegisterTowerScene,
// content/scenes/TowerScene.h). Generators, file readers, effects and the
// interface include this, never the scene's own header.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Color.h"
#include "engine/render/Material.h"

namespace content {

struct TowerClips {
    std::shared_ptr<kel::AudioClip> bounce, coin, button, gameover, smash, levelup, revive, bgm;
    std::vector<std::shared_ptr<kel::AudioClip>> breaks;  // one per ring of a fall, "break0".."break7"

    // Every clip the game plays (bgm is an editor's slot, never played).
    std::vector<std::shared_ptr<kel::AudioClip>> Played() const {
        std::vector<std::shared_ptr<kel::AudioClip>> all{bounce, coin, button, gameover, smash, levelup, revive};
        all.insert(all.end(), breaks.begin(), breaks.end());
        return all;
    }
};

struct TowerMaterials {
    std::shared_ptr<kel::Material> ball, piece, failPiece, cylinder, unlock;
    std::shared_ptr<kel::Material> deadlyEdge;  // high contrast: the bright rim of a deadly piece
};

struct ColorSet {
    kel::Color background, ball, piece, failPiece, cylinder;
};

// Placement of the scene, for the harness and tests.
inline constexpr float kBallRadius = 0.3f;
inline constexpr float kBallDistance = 1.5f;  // from the axis, toward the camera (z = -1.5)
inline constexpr float kCameraFollowY = 1.0f;
// The background deepens down the view to this share of the set's colour at
// the bottom edge; the tower fades into it below the rings that stand.
inline constexpr float kBackgroundShade = 0.8f;
inline constexpr float kFogFrom = 0.7f;       // of the way down the view
inline constexpr float kFogAtBottom = 1.0f;  // of the background over the tower at the bottom edge

// Geometry of the pieces (flat heights relative to the ring's pivot).
inline constexpr float kPieceInnerRadius = 0.95f;
inline constexpr float kPieceOuterRadius = 2.4f;
inline constexpr float kPieceTop = 0.0f;
inline constexpr float kPieceBottom = -0.35f;

}  // namespace content
