#pragma once
// Keeps frames to the target frame rate (kel::Time::TargetFrameRate). Vsync,
// where the display has it, already holds the swap; the pacer sleeps away
// whatever is left of the frame's period, so a display without vsync (or
// one faster than the target) still runs at the target. Deadlines follow
// each other period by period; after a long stall they start afresh.
#include <chrono>

namespace kel {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Sleeps until the current frame's period at `fps` is over; fps <= 0 returns at once.
    void Wait(int fps);
    // The deadline the next Wait sleeps to (tests).
    Clock::time_point NextDeadline() const { return deadline_; }

private:
    Clock::time_point deadline_{};
    int fps_ = 0;
};

}  // namespace kel
