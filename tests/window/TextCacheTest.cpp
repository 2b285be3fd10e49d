// Rendered strings as GL textures: cached by what they look like, freed when unused.
#include <gtest/gtest.h>

#include "engine/gl/GlTextCache.h"
#include "tests/window/WindowFixture.h"

namespace kel::gl {
namespace {

constexpr Color kWhite{1, 1, 1, 1};

using TextCacheTest = testing::WindowTest;

TEST_F(TextCacheTest, SameLabelRasterizesOnceAndUnusedOnesAreFreed) {
    TextRasterizer rasterizer;
    GlAtlas atlas;
    GlTextCache cache(rasterizer, atlas);
    for (int i = 0; i < 5; ++i) {
        cache.Get("Score", 30, kWhite, Alignment::MiddleCenter, 0);
        cache.Get("Score", 30, {1, 1, 1, 0.5f}, Alignment::MiddleCenter, 0);  // alpha applies at draw time
        cache.EndFrame();
    }
    EXPECT_EQ(cache.Renders(), 1u);
    cache.Get("Score", 31, kWhite, Alignment::MiddleCenter, 0);
    cache.Get("Score", 30, {1, 0, 0, 1}, Alignment::MiddleCenter, 0);
    EXPECT_EQ(cache.Renders(), 3u);
    for (long long i = 0; i <= GlTextCache::kKeepFrames; ++i) cache.EndFrame();
    EXPECT_EQ(cache.Size(), 0u);
}

// A string freed leaves its place for the next new one (a counter that
// changes): that one is found by its own text and shows its own picture.
TEST_F(TextCacheTest, ANewStringInAFreedOnesPlaceIsItsOwn) {
    TextRasterizer rasterizer;
    GlAtlas atlas;
    GlTextCache cache(rasterizer, atlas);
    cache.Get("1", 30, kWhite, Alignment::MiddleCenter, 0);
    for (long long i = 0; i <= GlTextCache::kKeepFrames; ++i) cache.EndFrame();
    ASSERT_EQ(cache.Size(), 0u);

    const GlText longer = cache.Get("1000000", 30, kWhite, Alignment::MiddleCenter, 0);
    EXPECT_EQ(longer.width, TextRasterizer().Render("1000000", 30, kWhite, Alignment::MiddleCenter, 0).width);
    EXPECT_EQ(cache.Get("1000000", 30, kWhite, Alignment::MiddleCenter, 0).region.texture, longer.region.texture);
    EXPECT_EQ(cache.Renders(), 2u);
    EXPECT_LT(cache.Get("1", 30, kWhite, Alignment::MiddleCenter, 0).width, longer.width);
    EXPECT_EQ(cache.Renders(), 3u);
    EXPECT_EQ(cache.Size(), 2u);
}

// An outlined string is a picture of its own, as wide as the plain one plus
// its rim: the rim reaches past the string's box, which keeps its place.
TEST_F(TextCacheTest, AnOutlinedStringIsItsOwnPictureWithItsRimOutside) {
    TextRasterizer rasterizer;
    GlAtlas atlas;
    GlTextCache cache(rasterizer, atlas);
    const GlText plain = cache.Get("88", 40, kWhite, Alignment::MiddleCenter, 0);
    const GlText rimmed = cache.Get("88", 40, kWhite, Alignment::MiddleCenter, 0, {3, {0, 0, 0, 1}});
    const GlText darker = cache.Get("88", 40, kWhite, Alignment::MiddleCenter, 0, {3, {0.2f, 0, 0, 1}});
    EXPECT_EQ(cache.Renders(), 3u) << "the rim's width and colour make other pictures";
    EXPECT_EQ(rimmed.width, plain.width) << "the string's box is the same";
    EXPECT_EQ(rimmed.height, plain.height);
    EXPECT_NEAR(rimmed.visible.width, plain.visible.width + 6, 1);
    EXPECT_NEAR(rimmed.visible.x, plain.visible.x - 3, 1);
    EXPECT_NEAR(rimmed.visible.y, plain.visible.y - 3, 1);
    EXPECT_EQ(darker.visible, rimmed.visible);
    cache.Get("88", 40, kWhite, Alignment::MiddleCenter, 0, {3, {0, 0, 0, 1}});
    EXPECT_EQ(cache.Renders(), 3u);
}

}  // namespace
}  // namespace kel::gl
