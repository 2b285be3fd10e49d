#pragma once
// Time of the running engine: time scale, scaled and unscaled frame time, the
// fixed physics step and the target frame rate. Time scale 0 pauses physics,
// scaled waits and the scaled frame time; unscaled time keeps running.
namespace kel::Time {

float DeltaTime();          // scaled seconds of this frame
float UnscaledDeltaTime();  // real seconds of this frame (capped, see MaximumDeltaTime)
double SinceStart();        // scaled seconds since the engine started
double UnscaledSinceStart();
long long FrameCount();

float TimeScale();
void SetTimeScale(float scale);  // negative values are taken as 0

float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float MaximumDeltaTime();  // a longer frame is counted as this long

int TargetFrameRate();  // -1: as fast as the display allows
void SetTargetFrameRate(int fps);

}  // namespace kel::Time
