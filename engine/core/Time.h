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

namespace kel::Screen {
// The screen (window drawable) size in pixels; set by the runner.
int Width();
int Height();
void SetSize(int width, int height);
// The resolution the game asked for.
void SetResolution(int width, int height, bool fullscreen);
int RequestedWidth();
int RequestedHeight();
bool RequestedFullscreen();
int ResolutionRequests();  // how many times SetResolution was called (tests)
}  // namespace kel::Screen
