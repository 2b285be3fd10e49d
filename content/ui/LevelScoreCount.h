#pragma once
// Level complete counts the level's points up on its panel: the points of
// every ring passed since the scene loaded, from 0 once the panel has eased
// in, eased out over about a second and drawn anew every frame, each step up
// with a soft tick that rises in pitch as the figure climbs. Unscaled time.
#include <string>

#include "engine/core/Behaviour.h"

namespace kel {
class Text;
}

namespace content {

class LevelScoreCount final : public kel::Behaviour {
public:
    static constexpr float kDelaySeconds = 0.35f;  // the panel's own ease-in
    static constexpr float kCountSeconds = 1.1f;
    static constexpr float kTickSeconds = 0.05f;  // ticks no closer than this

    kel::Text* number = nullptr;

    int Points() const { return points_; }  // the level's, so far
    int Shown() const { return shown_; }
    int Ticks() const { return ticks_; }    // since the panel came up
    // The figure `seconds` after the panel came up, counting to `points`.
    static int CountAt(int points, float seconds);

private:
    void OnCreate() override;
    void OnEnable() override;
    void Update() override;
    void Show(int value);

    int points_ = 0, shown_ = 0, ticks_ = 0;
    float age_ = 0, lastTick_ = 0;
};

}  // namespace content
