#pragma once
// The progress bar's fill eases toward the slider's value (a ring passed
// grows it over a fifth of a second instead of in one jump) and goes back at
// once when the value falls (a new game). The fill has round ends: a body
// between two end discs, all children of the slider's fill rect, hidden while
// the bar is empty. Unscaled time, so it settles under a paused game too.
#include "engine/core/Behaviour.h"

namespace kel {
class Slider;
}

namespace content {

class ProgressFill final : public kel::Behaviour {
public:
    static constexpr float kRate = 14;  // per second: 95 % of the way in about 0.2 s

    kel::Slider* slider = nullptr;
    float minShare = 0;  // of the bar: the width of its two round ends, the least a fill shows

    float Shown() const { return shown_; }

private:
    void OnEnable() override;
    void LateUpdate() override;
    void Apply();

    float shown_ = 0;
};

}  // namespace content
