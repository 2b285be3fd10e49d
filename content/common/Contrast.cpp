#include "content/common/Contrast.h"

#include <algorithm>
#include <cmath>

namespace content::contrast {
namespace {

float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float RelativeLuminance(kel::Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

float Ratio(kel::Color a, kel::Color b) {
    float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

ColorSet HighContrastSet(const ColorSet& set) {
    ColorSet out = set;
    auto towardWhite = [](float channel) { return channel + (1 - channel) * kSafeToWhite; };
    out.piece = {towardWhite(set.piece.r), towardWhite(set.piece.g), towardWhite(set.piece.b), set.piece.a};
    out.failPiece = kDeadly;
    return out;
}

}  // namespace content::contrast
