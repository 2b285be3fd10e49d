#pragma once
// How far to drag for a quick fall or a quick death: the top ring of the
// tower a seed builds, read from the real scenes booted headless with that
// seed (the ring layout and the colour set come from the seeded generator
// while the scene loads, so the game in the window builds the same ones), as
// a player would read it off the screen. A drag of `toGap` pixels brings a gap
// under the ball, `toDeadly` a deadly piece.
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace e2e {

struct TowerPlan {
    std::string problem;  // empty when the plan holds
    kel::Color background;  // the colour set's, to tell the window built the same tower
    bool staysOnTop = false;  // no input: the ball keeps bouncing on the top ring
    bool startsSafe = false;  // ... on a piece that is safe once the game starts
    std::optional<float> toGap, toDeadly;  // sideways drag in screen pixels
    // After the drag of toGap, the further drag that brings a deadly piece of
    // the second ring under the ball (the drag turns the whole tower).
    std::optional<float> thenToDeadly;
};

// `settle`: seconds the ball bounces before the first drag; `window`: the
// game window's size in pixels, as the turn per pixel of a drag follows its width.
TowerPlan ReadTowerPlan(unsigned long long seed, double settle, glm::ivec2 window);

}  // namespace e2e
