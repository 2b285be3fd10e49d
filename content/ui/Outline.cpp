#include "content/ui/Outline.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Text.h"

namespace content {
namespace {

float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

float Luminance(kel::Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

}  // namespace

float OutlineWidthFor(int fontSize) { return std::max(kOutlineMin, fontSize * kOutlineShare); }

void Outline(kel::Text& label, float width, kel::Color ink) {
    label.outlineWidth = width;
    label.outlineColor = ink;
}

void Outline(kel::Text& label) { Outline(label, OutlineWidthFor(label.fontSize)); }

float ContrastRatio(kel::Color a, kel::Color b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

kel::Color LightenToContrast(kel::Color color, kel::Color against, float ratio) {
    for (int step = 0; step <= 20; ++step) {
        float t = step / 20.0f;
        kel::Color mixed{color.r + (1 - color.r) * t, color.g + (1 - color.g) * t, color.b + (1 - color.b) * t, color.a};
        if (ContrastRatio(mixed, against) >= ratio) return mixed;
    }
    return {1, 1, 1, color.a};
}

}  // namespace content
