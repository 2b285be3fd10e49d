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

}  // namespace
}  // namespace kel::gl
