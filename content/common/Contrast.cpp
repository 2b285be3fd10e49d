/*
 * Measures how far two colours differ in brightness and derives the high-contrast set from an
 * ordinary one.
 */
#include "content/common/Contrast.h"

#include <algorithm>

namespace content::contrast {
float Ratio(kel::Color a, kel::Color b) {
    float la = kel::RelativeLuminance(a), lb = kel::RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

ColorSet HighContrastSet(const ColorSet& set) {
    ColorSet out = set;
    // Closes 80% of the gap to 1: 0 becomes 0.8, 0.5 becomes 0.9, 1 stays.
    auto towardWhite = [](float channel) { return channel + (1 - channel) * kSafeToWhite; };
    out.piece = {towardWhite(set.piece.r), towardWhite(set.piece.g), towardWhite(set.piece.b), set.piece.a};
    out.failPiece = kDeadly;
    return out;
}

}  // namespace content::contrast
