// The rim around a label: where it reaches, its round corners, the string
// kept on top, against a brute-force measure of the distance to the ink.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/text/TextOutline.h"

namespace {

// Draws small hand-inked pictures, runs OutlineText on them and checks the result byte by byte.
// Picture starts each one fully transparent, Ink sets single pixels, and the output is read back
// with an offset of OutlinePadding on both axes, since the outlined picture grows by that much on
// every side. The tests go from one dot, through scattered ink at several widths, to half-covered
// ink and the cases with nothing to outline.
constexpr kel::Color kRim{0.1f, 0.1f, 0.2f, 1};

kel::Texture Picture(int width, int height) { return kel::Texture("text", width, height, kel::Color{1, 1, 1, 0}); }

// The pixel is white whatever the alpha, so any other colour in an outlined picture comes from the
// rim. There is no bounds check: x and y must lie inside the picture.
void Ink(kel::Texture& t, int x, int y, std::uint8_t alpha) {
    std::uint8_t* p = &t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4];
    p[0] = p[1] = p[2] = 255;
    p[3] = alpha;
}

std::uint8_t AlphaAt(const kel::Texture& t, int x, int y) {
    return t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4 + 3];
}

// The cover falls from full at distance 2 to none at distance 3. The diagonal pixel (2, 2) lies
// about 2.83 away, so about 0.17 of it is covered, an alpha near 43 and under the limit of 64; a
// square rim would give 255 there.
TEST(TextOutline, OnePixelGrowsARoundRimOfItsWidth) {
    kel::Texture dot = Picture(1, 1);
    Ink(dot, 0, 0, 255);
    kel::Texture out;
    kel::OutlineText(dot, 2, kRim, out);
    const int pad = kel::OutlinePadding(2);
    ASSERT_EQ(out.width, 1 + 2 * pad);
    ASSERT_EQ(out.height, 1 + 2 * pad);
    const std::uint8_t* middle = &out.pixels[(static_cast<std::size_t>(pad) * out.width + pad) * 4];
    EXPECT_EQ(middle[0], 255) << "the string stays on top, in its own colour";
    EXPECT_EQ(middle[3], 255);
    EXPECT_EQ(AlphaAt(out, pad + 2, pad), 255) << "two pixels out, still rim";
    const std::uint8_t* rim = &out.pixels[(static_cast<std::size_t>(pad) * out.width + pad + 2) * 4];
    EXPECT_EQ(rim[0], std::lround(kRim.r * 255));
    EXPECT_EQ(rim[2], std::lround(kRim.b * 255));
    EXPECT_EQ(AlphaAt(out, pad + 3, pad), 0) << "past the width";
    EXPECT_LT(AlphaAt(out, pad + 2, pad + 2), 64) << "round, not square, at the corners";
    EXPECT_EQ(AlphaAt(out, 0, 0), 0);
}

// Every rim pixel's cover against the distance to the nearest inked pixel,
// measured the slow way, on scattered ink with wide empty stretches (where a
// distance transform that loses precision on "no ink" would go wrong).
TEST(TextOutline, TheRimFollowsTheDistanceToTheInkAtEveryWidth) {
    // A fixed seed gives the same ink on every run, so a failing pixel can be found again.
    std::minstd_rand random(5);
    kel::Texture text = Picture(37, 23);
    for (int i = 0; i < 25; ++i) Ink(text, static_cast<int>(random() % 37), static_cast<int>(random() % 23), 255);
    Ink(text, 36, 22, 255);
    for (float width : {1.0f, 2.5f, 6.0f, 15.0f}) {
        SCOPED_TRACE(width);
        kel::Texture out;
        kel::OutlineText(text, width, kRim, out);
        const int pad = kel::OutlinePadding(width);
        ASSERT_EQ(out.width, text.width + 2 * pad);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                float nearest = 1e9f;
                for (int ty = 0; ty < text.height; ++ty)
                    for (int tx = 0; tx < text.width; ++tx)
                        if (AlphaAt(text, tx, ty) >= 128)
                            nearest = std::min(nearest, std::hypot(float(x - pad - tx), float(y - pad - ty)));
                // Full cover up to the width, then a fade over one pixel: at width 2.5 a pixel 3
                // away gets 0.5, an alpha of about 127.
                float cover = std::clamp(width + 1 - nearest, 0.0f, 1.0f);
                ASSERT_NEAR(AlphaAt(out, x, y), cover * 255, 1.0) << "at " << x << ", " << y;
            }
    }
}

TEST(TextOutline, HalfCoveredInkBlendsOverTheRim) {
    kel::Texture text = Picture(3, 1);
    Ink(text, 0, 0, 255);
    Ink(text, 1, 0, 128);  // an antialiased edge
    kel::Texture out;
    kel::OutlineText(text, 1, kRim, out);
    const int pad = kel::OutlinePadding(1);
    // The second text pixel, one step right of the solid one, so a rim of width 1 still covers it
    // fully and the ink blends over an opaque colour.
    const std::uint8_t* edge = &out.pixels[(static_cast<std::size_t>(pad) * out.width + pad + 1) * 4];
    EXPECT_EQ(edge[3], 255) << "ink over a full rim covers all";
    EXPECT_NEAR(edge[0], (255 + kRim.r * 255) / 2, 2) << "half string, half rim";
}

TEST(TextOutline, NoWidthCopiesAndAnEmptyPictureStaysEmpty) {
    kel::Texture text = Picture(2, 2);
    Ink(text, 1, 1, 200);
    kel::Texture out;
    kel::OutlineText(text, 0, kRim, out);
    EXPECT_EQ(out.width, 2);
    EXPECT_EQ(out.pixels, text.pixels);

    kel::Texture none = Picture(0, 0);
    // The picture from the copy above is still in out, so pixels left over from it would show here
    // as non-zero bytes.
    kel::OutlineText(none, 3, kRim, out);
    for (std::uint8_t byte : out.pixels) EXPECT_EQ(byte, 0);
}

}  // namespace
