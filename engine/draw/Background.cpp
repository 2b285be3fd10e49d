#include "engine/draw/Background.h"

#include <algorithm>

namespace kel {

// A quadratic: slope 1/2 at the top, 3/2 at the bottom. Cheap enough for a
// fragment shader, and a few strips of vertex colours follow it to well
// under one step of an 8-bit channel.
float BackgroundDeepening(float t) { return 0.5f * (t + t * t); }

Color BackgroundAt(const BackgroundLook& look, float t) {
    const float d = BackgroundDeepening(std::clamp(t, 0.0f, 1.0f));
    const Color& c = look.color;
    auto channel = [d](float value, float shade) { return value * (1 - (1 - shade) * d); };
    return {channel(c.r, look.shade.r), channel(c.g, look.shade.g), channel(c.b, look.shade.b), c.a};
}

float FogAt(const BackgroundLook& look, float t) {
    if (look.fogAtBottom <= 0 || look.fogFrom >= 1) return 0;
    const float f = std::clamp((t - look.fogFrom) / (1 - look.fogFrom), 0.0f, 1.0f);
    return std::min(look.fogAtBottom, 1.0f) * f * f * (3 - 2 * f);
}

bool IsFlat(const BackgroundLook& look) { return look.shade.r == 1 && look.shade.g == 1 && look.shade.b == 1; }

}  // namespace kel
