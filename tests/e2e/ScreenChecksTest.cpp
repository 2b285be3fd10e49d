// The screenshot checks themselves, on pictures made here: each must tell
// the right text, picture and background from a near miss, or the window
// tests would pass on a wrong screen.
#include <gtest/gtest.h>

#include "engine/text/TextRasterizer.h"
#include "tests/e2e/ScreenChecks.h"

namespace e2e {
namespace {

// Plate and ink differ by at least 0.54 in each channel, far more than the 0.15 ReadsAs allows, so
// bare plate can't pass for ink.
constexpr kel::Color kPlate = kel::Hex(0x4f5d75);
constexpr kel::Color kInk = kel::Hex(0xffffff);

// A button-like label: `text` drawn as the renderer would into a plate-coloured shot.
kel::Texture ShotWithText(const std::string& text, const Element& where) {
    kel::Texture shot("shot", 400, 200, kPlate);
    // Leaves a bare plate, the case of a label that was not drawn at all.
    if (text.empty()) return shot;
    kel::TextRasterizer rasterizer;
    const LabelLook& look = *where.label;
    kel::Texture glyphs = rasterizer.Render(text, static_cast<int>(look.pixelSize), look.color, look.alignment,
                                            static_cast<int>(where.rect.width));
    // Centred by the drawn text's own size, which agrees with ReadsAs only for a MiddleCenter
    // label, as LabelSaying makes them. Rounding puts the glyphs on whole pixels.
    glm::ivec2 at = glm::round(where.rect.Min() + (where.rect.Size() - glm::vec2(glyphs.width, glyphs.height)) * 0.5f);
    for (int y = 0; y < glyphs.height; ++y)
        for (int x = 0; x < glyphs.width; ++x) {
            kel::Color g = glyphs.GetPixel(x, y);
            shot.SetPixel(at.x + x, at.y + y, Over(g, shot.GetPixel(at.x + x, at.y + y)));
        }
    return shot;
}

Element LabelSaying(const std::string& text) {
    Element e;
    // Well inside the 400x200 shot, so the two pixels ReadsAs searches each way stay on the
    // picture.
    e.rect = {50, 40, 300, 110};
    e.face = kPlate;
    e.label = LabelLook{text, true, 44, kInk, kel::Alignment::MiddleCenter, true};
    return e;
}

// `drawn` goes into the shot and `expected` into the label; `reads` is the answer ReadsAs has to
// give for the pair.
struct TextCase {
    const char* drawn;
    const char* expected;
    bool reads;
};

class ReadsAsCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReadsAsCases, TellsTheTextFromAnother) {
    const TextCase& c = GetParam();
    Element label = LabelSaying(c.expected);
    kel::Texture shot = ShotWithText(c.drawn, label);
    EXPECT_EQ(static_cast<bool>(ReadsAs(shot, label)), c.reads) << ReadsAs(shot, label).message();
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadsAsCases,
                         ::testing::Values(TextCase{"Continue", "Continue", true}, TextCase{"继续", "继续", true},
                                           TextCase{"继续", "Continue", false}, TextCase{"Continue", "继续", false},
                                           TextCase{"continue", "Continue", false},  // the key, not the text
                                           TextCase{"Continu", "Continue", false},   // a glyph short
                                           TextCase{"", "Continue", false}));

// Two Chinese characters at the smallest size drawn hold about ten solid
// pixels: they read, and another word in their place does not.
TEST(ReadsAs, TellsAShortChineseWordAtTheSmallestSize) {
    Element label = LabelSaying("商店");
    label.label->pixelSize = 12;
    EXPECT_TRUE(ReadsAs(ShotWithText("商店", label), label)) << ReadsAs(ShotWithText("商店", label), label).message();
    EXPECT_FALSE(ReadsAs(ShotWithText("点赞", label), label));
    EXPECT_FALSE(ReadsAs(ShotWithText("", label), label));
}

// Every solid glyph pixel matches here, so only the gap bound can fail ReadsAs. InkShown fails on
// its upper bound, with all 33000 pixels of the rect inked.
TEST(ReadsAs, FailsWhereTheLabelIsCoveredInInk) {
    Element label = LabelSaying("Home");
    kel::Texture shot("shot", 400, 200, kInk);
    EXPECT_FALSE(ReadsAs(shot, label));
    EXPECT_FALSE(InkShown(shot, label));
}

// A picture of two parts, a wide one and a small one below it (a title and its subtitle).
std::shared_ptr<kel::Sprite> TwoPartPicture() {
    auto texture = std::make_shared<kel::Texture>("title", 160, 60, kel::Color{0, 0, 0, 0});
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 160; ++x) {
            // A checkerboard of 8x8 squares, every other one transparent. At reach 1 each of the
            // 50 white squares keeps its inner 6x6 texels as even patches, 1800 in all; the
            // subtitle adds 38x12 = 456.
            bool title = y < 40 && (x / 8 + y / 8) % 2 == 0;
            bool subtitle = y >= 46 && x >= 60 && x < 100;
            if (title) texture->SetPixel(x, y, kel::Hex(0xffffff));
            if (subtitle) texture->SetPixel(x, y, kel::Hex(0xffd166));
        }
    return kel::MakeSprite(texture);
}

kel::Texture Draw(const kel::Sprite& sprite, glm::ivec2 at, bool withSubtitle) {
    kel::Texture shot("shot", 300, 200, kel::Hex(0x1b1b3a));
    for (int y = 0; y < sprite.texture->height; ++y)
        for (int x = 0; x < sprite.texture->width; ++x) {
            kel::Color c = sprite.texture->GetPixel(x, y);
            // Transparent texels leave the shot's background. Rows from 40 down hold only the
            // subtitle, so the row test is enough to drop it.
            if (c.a > 0 && (withSubtitle || y < 40)) shot.SetPixel(at.x + x, at.y + y, c);
        }
    return shot;
}

// Ten pixels down lies within the 14 searched with a slide of 12, but not within the 2 searched
// without one. With the subtitle gone, 1800 of 2256 texels match, about 80 % where 97 % is wanted,
// and the parts that hold only subtitle score 0.
TEST(ShowsPicture, FindsThePictureWhereItBobsButNotWithAPartMissing) {
    Element picture;
    picture.picture = TwoPartPicture();
    picture.face = kel::Color{1, 1, 1, 1};
    picture.rect = {70, 70, 160, 60};
    EXPECT_TRUE(ShowsPicture(Draw(*picture.picture, {70, 70}, true), picture));
    EXPECT_TRUE(ShowsPicture(Draw(*picture.picture, {70, 80}, true), picture, 12));
    EXPECT_FALSE(ShowsPicture(Draw(*picture.picture, {70, 80}, true), picture)) << "ten pixels off, not bobbing";
    EXPECT_FALSE(ShowsPicture(Draw(*picture.picture, {70, 70}, false), picture)) << "the subtitle is missing";
}

// Each shot must match with its own veils and fail with the other's. The dim turns blue 0x3a (58)
// into about 32, 26 steps away where 0.03 allows 7, and red 0xa8 (168) into about 92, far from
// both plain backgrounds.
TEST(CornerShowsPalette, MatchesABackgroundPlainOrThroughAVeil) {
    const std::vector<kel::Color> backgrounds = {kel::Hex(0xa8e6cf), kel::Hex(0x1b1b3a)};
    const kel::Color dim = kel::Hex(0x000000, 0.45f);
    kel::Texture plain("shot", 8, 8, kel::Hex(0x1b1b3a));
    kel::Texture dimmed("shot", 8, 8, Over(dim, kel::Hex(0xa8e6cf)));
    EXPECT_TRUE(CornerShowsPalette(plain, {1, 1}, backgrounds, {}));
    EXPECT_FALSE(CornerShowsPalette(plain, {1, 1}, backgrounds, {dim}));
    EXPECT_TRUE(CornerShowsPalette(dimmed, {1, 1}, backgrounds, {dim}));
    EXPECT_FALSE(CornerShowsPalette(dimmed, {1, 1}, backgrounds, {}));
}

}  // namespace
}  // namespace e2e
