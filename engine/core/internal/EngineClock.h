#pragma once
// The engine's time state, which the frame moves on; read through Time.h.
namespace kel::core_internal {

struct EngineClock {
    float timeScale = 1;
    float delta = 0, unscaledDelta = 0;
    double scaled = 0, unscaled = 0;
    float fixedDelta = 1.0f / 60.0f;
    float maximumDelta = 1.0f / 3.0f;
    double fixedAccumulator = 0;
    long long frame = 0;
    int targetFrameRate = -1;
};

}  // namespace kel::core_internal
