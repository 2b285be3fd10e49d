#pragma once
// Steps an engine's frames with a fixed delta and no drawing; tests and the
// headless executable use it. Input for a frame is injected before Step
// (see engine/ui/Input.h).
#include <functional>

#include "engine/core/Engine.h"

namespace kel {

class HeadlessRunner {
public:
    explicit HeadlessRunner(Engine& engine, float frameSeconds = 1.0f / 60.0f)
        : engine_(engine), frameSeconds_(frameSeconds) {}

    // Runs once before every frame (the autoplay harness injects drags here).
    std::function<void()> beforeFrame;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            if (beforeFrame) beforeFrame();
            engine_.Frame(frameSeconds_);
        }
    }
    // Steps whole frames until `seconds` of unscaled time have passed.
    void RunFor(double seconds) {
        int frames = static_cast<int>(seconds / frameSeconds_ + 0.5);
        Step(frames);
    }
    // Steps until pred() holds or maxFrames have run; returns whether it held.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }

    Engine& engine() { return engine_; }
    float FrameSeconds() const { return frameSeconds_; }

private:
    Engine& engine_;
    float frameSeconds_;
};

}  // namespace kel
