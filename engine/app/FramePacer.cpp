#include "engine/app/FramePacer.h"

#include <thread>

namespace kel {

void FramePacer::Wait(int fps) {
    Clock::time_point now = Clock::now();
    if (fps <= 0) {
        fps_ = 0;
        return;
    }
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // A new rate, the first frame or a stall of more than a period: count from now.
    if (fps != fps_ || deadline_ == Clock::time_point{} || now > deadline_ + period) deadline_ = now;
    fps_ = fps;
    deadline_ += period;
    if (deadline_ > now) std::this_thread::sleep_until(deadline_);
}

}  // namespace kel
