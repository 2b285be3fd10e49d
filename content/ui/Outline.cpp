/*
 * Sets a label's rim through the text's own outline fields and lightens colours by measured
 * contrast.
 */
#include "content/ui/Outline.h"

#include <algorithm>
#include <cmath>

#include "content/common/Contrast.h"
#include "engine/ui/Text.h"

namespace content {
// Size 96 gets 5.76 units; size 30 would get 1.8, so the minimum of 2 applies.
float OutlineWidthFor(int fontSize) { return std::max(kOutlineMin, fontSize * kOutlineShare); }

void Outline(kel::Text& label, float width, kel::Color ink) {
    label.outlineWidth = width;
    label.outlineColor = ink;
}

void Outline(kel::Text& label) { Outline(label, OutlineWidthFor(label.fontSize)); }

float ContrastRatio(kel::Color a, kel::Color b) { return contrast::Ratio(a, b); }

kel::Color LightenToContrast(kel::Color color, kel::Color against, float ratio) {
    for (int step = 0; step <= 20; ++step) {
        float t = step / 20.0f;
        kel::Color mixed{color.r + (1 - color.r) * t, color.g + (1 - color.g) * t, color.b + (1 - color.b) * t, color.a};
        if (ContrastRatio(mixed, against) >= ratio) return mixed;
    }
    // Reached only when white itself, tried at step 20, misses the ratio.
    return {1, 1, 1, color.a};
}

}  // namespace content
