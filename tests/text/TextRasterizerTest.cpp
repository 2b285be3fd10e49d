// Strings to pictures: SDL2_ttf with a Latin and a CJK face, line breaking.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/text/TextRasterizer.h"

namespace kel {
namespace {

constexpr Color kWhite{1, 1, 1, 1};

class TextRasterizerTest : public ::testing::Test {
protected:
    Texture Render(const std::string& text, int wrap = 0, Alignment a = Alignment::UpperLeft) {
        return rasterizer.Render(text, 32, kWhite, a, wrap);
    }
    int LineHeight() { return Render("Ag").height; }

    LogCapture log;
    TextRasterizer rasterizer;
};

TEST_F(TextRasterizerTest, LatinAndChineseCharactersEachGetTheirOwnGlyph) {
    ASSERT_TRUE(rasterizer.Ok());
    // A face without the character would draw the same missing-glyph box for both.
    const std::pair<const char*, const char*> pairs[] = {{"A", "B"}, {"1", "7"}, {"得", "分"}, {"使", "用"}};
    for (auto [a, b] : pairs) {
        SCOPED_TRACE(std::string(a) + " / " + b);
        Texture first = Render(a), second = Render(b);
        ASSERT_GT(first.width, 0);
        EXPECT_NE(first.pixels, second.pixels);
    }
    EXPECT_TRUE(log.Errors().empty());
}

// Titles and numbers take the rounded face; the Chinese in them still comes
// from the CJK face behind it.
TEST_F(TextRasterizerTest, DisplayStringsTakeTheRoundedFaceAndKeepTheirChinese) {
    ASSERT_TRUE(rasterizer.Ok());
    ASSERT_EQ(DefaultDisplayFonts().size(), 2u) << "the rounded face and the bold CJK one";
    Texture plain = Render("12");
    Texture display = rasterizer.Render("12", 32, kWhite, Alignment::UpperLeft, 0, Typeface::Display);
    ASSERT_GT(display.width, 0);
    EXPECT_NE(plain.pixels, display.pixels);
    for (char32_t c : std::u32string_view(U"得分")) EXPECT_TRUE(rasterizer.Draws(c, Typeface::Display));
    TextRasterizer noDisplay(DefaultFontPaths(), {});
    EXPECT_EQ(noDisplay.Render("12", 32, kWhite, Alignment::UpperLeft, 0, Typeface::Display).pixels, plain.pixels)
        << "without the display face, display strings fall back to the text faces";
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TextRasterizerTest, LinesBreakAtNewlinesAndAtTheWrapWidth) {
    int line = LineHeight();
    int twoWords = Render("one two").width;
    struct Case {
        const char* text;
        int wrap;
        int lines;
    };
    const Case cases[] = {
        {"one two three", 0, 1},
        {"one two three", twoWords + 2, 2},
        {"one\ntwo", 0, 2},
        {"one\n\ntwo", 0, 3},  // an empty line keeps its height
        {"得分得分得分得分", 70, 4},  // Chinese breaks between characters
        {"Kelvorinkelvorinkelvorin", 100, 0},  // wider than the line: broken inside, lines counted below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Texture t = Render(c.text, c.wrap);
        if (c.wrap > 0) {
            EXPECT_LE(t.width, c.wrap);
        }
        if (c.lines > 0) {
            EXPECT_EQ(t.height, c.lines * line);
        } else {
            EXPECT_GE(t.height, 3 * line);
        }
    }
}

TEST_F(TextRasterizerTest, EmptyOrBrokenInputGivesNoPictureOrReplacementCharacters) {
    EXPECT_EQ(Render("").width, 0);
    EXPECT_EQ(rasterizer.Render("x", 0, kWhite, Alignment::UpperLeft, 0).width, 0);
    EXPECT_EQ(DecodeUtf8("a\xff" "b\xe5"), std::u32string(U"a\uFFFDb\uFFFD"));
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("Score 分数 ✓")), "Score 分数 ✓");
    EXPECT_GT(Render("\xff\xfe").width, 0);  // drawn as replacement boxes, no crash
}

// The CJK face is opened once and set to each size it is drawn at, the Latin
// face once per size; a size met again draws as a rasterizer fresh to it would.
TEST_F(TextRasterizerTest, TheCjkFaceOpensOnceAndDrawsEachSizeAsAFreshFaceWould) {
    ASSERT_TRUE(rasterizer.Ok());
    const int sizes[] = {32, 18, 24, 32, 18};
    for (int size : sizes) {
        SCOPED_TRACE(size);
        for (const char* text : {"Score 得分", "使用 Kelvorin\n得分"}) {
            Texture shared = rasterizer.Render(text, size, kWhite, Alignment::UpperLeft, 0);
            TextRasterizer fresh;
            Texture alone = fresh.Render(text, size, kWhite, Alignment::UpperLeft, 0);
            ASSERT_GT(alone.width, 0);
            EXPECT_EQ(shared.width, alone.width);
            EXPECT_EQ(shared.height, alone.height);
            EXPECT_EQ(shared.pixels, alone.pixels);
        }
    }
    EXPECT_EQ(rasterizer.FontOpens(), 3u + 1u);  // DejaVu at 32, 18 and 24; the CJK face once
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TextRasterizerTest, CentredLinesShareTheMiddle) {
    Texture t = Render("wide line here\nab", 0, Alignment::UpperCenter);
    int line = LineHeight();
    // The short second line's ink starts well right of the left edge.
    int firstInk = t.width;
    for (int y = line; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            if (t.GetPixel(x, y).a > 0.5f) firstInk = std::min(firstInk, x);
    EXPECT_GT(firstInk, t.width / 4);
}

}  // namespace
}  // namespace kel
