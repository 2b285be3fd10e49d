/*
 * Reads and writes the clock of the current engine, which is looked up afresh on each call, so a
 * value set here belongs to the engine current at that moment. With no engine, the calls share one
 * static fallback clock: what is set on it stays set, but nothing here moves its time on.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/internal/EngineAccess.h"

namespace kel {
namespace {
core_internal::EngineClock& C() {
    static core_internal::EngineClock fallback;  // no engine: defaults
    Engine* e = Engine::Current();
    return e ? core_internal::EngineAccess::Clock(*e) : fallback;
}
}  // namespace

namespace Time {
float DeltaTime() { return C().delta; }
float UnscaledDeltaTime() { return C().unscaledDelta; }
double SinceStart() { return C().scaled; }
double UnscaledSinceStart() { return C().unscaled; }
long long FrameCount() { return C().frame; }
float TimeScale() { return C().timeScale; }
void SetTimeScale(float scale) { C().timeScale = std::max(0.0f, scale); }
float FixedDeltaTime() { return C().fixedDelta; }
// The floor keeps the step above zero: 0 or a negative value becomes 0.0001 seconds.
void SetFixedDeltaTime(float seconds) { C().fixedDelta = std::max(1e-4f, seconds); }
float MaximumDeltaTime() { return C().maximumDelta; }
int TargetFrameRate() { return C().targetFrameRate; }
void SetTargetFrameRate(int fps) { C().targetFrameRate = fps; }
}  // namespace Time

namespace detail {
double ScaledClock() { return C().scaled; }
double UnscaledClock() { return C().unscaled; }
long long FrameNumber() { return C().frame; }
}  // namespace detail

}  // namespace kel
