#pragma once
// Run-long presentation pieces of the boot scene: the frame-time readout
// (FrameTimeReadout, shown only when the app asks for it: kelvorin --fps)
// and the SDK's ad views (SdkOverlay.h).
namespace kel {
class Scene;
}

namespace content {

// Process-wide: whether the readout draws. Set before "boot" loads; off unless set.
void ShowFrameTime(bool on);

// Adds the readout and the ad overlay to the boot scene; both live for the run.
void BuildBootOverlays(kel::Scene& scene);

}  // namespace content
