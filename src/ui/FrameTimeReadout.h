#pragma once
// FrameTimeReadout (the design's TiaoTiaoS_Controller, the name its scene
// object keeps): a one-line frame-time readout in the top-left corner,
// drawn with the immediate-mode overlay, and the app's target frame rate.
//
// At creation, with `status` set, the first instance keeps itself alive for
// the whole run and any later one destroys its own object; without `status`
// nothing is measured or drawn. Either way the target frame rate becomes 600.
// The frame time is smoothed on unscaled time, so the readout keeps going
// while the game is paused.
#include <string>

#include "engine/core/Behaviour.h"

class FrameTimeReadout final : public kel::Behaviour {
public:
    bool status = true;
    static FrameTimeReadout* Instance;

    float SmoothedDeltaTime() const { return deltaTime; }
    // "{0:0.0} ms ({1:0.} fps)": "16.7 ms (60 fps)". Before anything was
    // measured the rate reads "--".
    static std::string ReadoutText(float deltaTime);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;
    void OnOverlay() override;

    float deltaTime = 0;
};
