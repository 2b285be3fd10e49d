// Deadly pieces read without colour: in every colour set their luminance
// contrast against the safe pieces and against the background is 3:1 or more
// (the non-text contrast measure of WCAG 2.1).
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/scenes/TowerScene.h"
#include "engine/core/Resources.h"

namespace presentationtest {
namespace {

// Relative luminance of an sRGB colour.
double Luminance(const kel::Color& c) {
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(const kel::Color& a, const kel::Color& b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(PaletteContrast, LuminanceOfKnownColours) {
    EXPECT_NEAR(Contrast({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0, 1e-9);
    EXPECT_NEAR(Contrast({1, 1, 1, 1}, {1, 1, 1, 1}), 1.0, 1e-9);
    EXPECT_NEAR(Contrast(kel::Hex(0x767676), {1, 1, 1, 1}), 4.54, 0.01);
}

TEST(PaletteContrast, DeadlyPiecesStandOutFromPiecesAndBackgroundInEverySet) {
    kel::resources::Clear();
    content::RegisterContent();
    const auto& sets = content::TowerColorSets();
    ASSERT_FALSE(sets.empty());
    for (std::size_t i = 0; i < sets.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(Contrast(sets[i].failPiece, sets[i].piece), 3.0);
        EXPECT_GE(Contrast(sets[i].failPiece, sets[i].background), 3.0);
        const kel::Color& b = sets[i].background;
        const float s = content::kBackgroundShade;
        EXPECT_GE(Contrast(sets[i].failPiece, {b.r * s, b.g * s, b.b * s, 1}), 3.0) << "the shaded bottom of the view";
    }
    kel::resources::Clear();
}

}  // namespace
}  // namespace presentationtest
