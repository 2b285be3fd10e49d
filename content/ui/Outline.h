#pragma once
// The dark rim that makes a light label read over the tower on every colour
// set: the glyphs' own neighbours are the rim, whatever lies behind. Its
// width grows with the label; width and colour can be given, so a setting
// for stronger contrast can outline every label more heavily.
#include "content/ui/Palette.h"
#include "engine/core/Color.h"

namespace kel {
class Text;
}

namespace content {

inline constexpr kel::Color kOutlineInk = palette::kOutline;
// Of the label's font size, and at least kOutlineMin canvas units.
inline constexpr float kOutlineShare = 0.06f;
inline constexpr float kOutlineMin = 2.0f;

float OutlineWidthFor(int fontSize);

void Outline(kel::Text& label, float width, kel::Color ink = kOutlineInk);
void Outline(kel::Text& label);  // at the width for its size

// WCAG's contrast ratio of two opaque colours, 1 to 21.
float ContrastRatio(kel::Color a, kel::Color b);
// `color` mixed toward white by the least share (in steps of 5 %) that reads
// at `ratio` against `against`; white if none does.
kel::Color LightenToContrast(kel::Color color, kel::Color against, float ratio);

}  // namespace content
