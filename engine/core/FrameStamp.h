#pragma once
// Which engine frame some per-frame state belongs to (Input, Overlay): state
// stamped in an earlier frame, or by another engine, is stale.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace kel {

struct FrameStamp {
    const Engine* engine = nullptr;
    long long frame = -1;

    static FrameStamp Now() {
        Engine* e = Engine::Current();
        return {e, e ? Time::FrameCount() : 0};
    }
    bool IsNow() const { return *this == Now(); }
    friend bool operator==(const FrameStamp&, const FrameStamp&) = default;
};

}  // namespace kel
