#pragma once
// Contrast between colours as the web's accessibility guidelines measure it
// (kel::RelativeLuminance), and the tower's colours for high contrast: deadly pieces black
// with a bright edge, safe pieces light (the set's own colour most of the way
// to white, so each set keeps its hue).
#include "content/common/TowerMeasures.h"
#include "engine/core/Color.h"

namespace content::contrast {

inline constexpr float kGoal = 7;  // what high contrast promises: deadly vs safe, text vs behind it
inline constexpr kel::Color kDeadly = kel::Hex(0x000000);
inline constexpr kel::Color kDeadlyEdge = kel::Hex(0xffe600);
inline constexpr float kSafeToWhite = 0.8f;  // how far a safe piece goes toward white

float Ratio(kel::Color a, kel::Color b);  // 1 to 21

// `set` as high contrast draws it: only the pieces change.
ColorSet HighContrastSet(const ColorSet& set);

}  // namespace content::contrast
