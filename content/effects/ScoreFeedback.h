#pragma once
// A ring passed shows: "+N" rises from the ball and fades (rings passed in
// quick succession add up on one label), in the colour set's ball colour
// lightened to read against its outline, and the score label pops smoothly. Its
// object sleeps (inactive) between rings. Labels come from a pool made up front. Listens to
// PlayEvents::RingPassed.
#include <array>

#include "engine/core/Behaviour.h"

#include "engine/core/Color.h"

namespace kel {
class Text;
}

namespace content {

// The "+N" ink for a colour set whose ball is `ball`: 4.5:1 or more against
// the dark outline.
kel::Color PointsInk(kel::Color ball);

class ScoreFeedback final : public kel::Behaviour {
public:
    static constexpr int kLabels = 4;
    static constexpr float kRiseSeconds = 0.7f;
    static constexpr float kPopSeconds = 0.2f;
    static constexpr float kAddUpSeconds = 0.45f;  // a ring passed sooner adds to the last label

    std::array<kel::Text*, kLabels> labels{};  // "+N" labels, hidden when idle
    kel::Text* score = nullptr;                // the label that pops

private:
    void OnCreate() override;
    void Update() override;
    void Passed(int points);

    std::array<float, kLabels> age_{};
    int current_ = kLabels - 1;
    int sum_ = 0;
    float popLeft_ = 0;
};

}  // namespace content
