#pragma once
// A ring passed shows: "+N" rises from the ball and fades (rings passed in
// quick succession add up on one label), and the score label pops. Its
// object sleeps (inactive) between rings. Labels come from a pool made up front. Listens to
// PlayEvents::RingPassed.
#include <array>

#include "engine/core/Behaviour.h"

namespace kel {
class Text;
}

namespace content {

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
