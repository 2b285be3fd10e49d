// Atlas pages as tall as what they hold: a page grows when a picture lands
// below its last row, keeps the pictures it held, and hands out regions of
// its new size; the texture it left stays for the frame.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/gl/GlAtlas.h"
#include "engine/gl/GlTextCache.h"
#include "tests/window/WindowFixture.h"

namespace kel::gl {
namespace {

using AtlasTest = testing::WindowTest;
using Rgba = std::array<std::uint8_t, 4>;

std::vector<std::uint8_t> Solid(int width, int height, Rgba rgba) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    return pixels;
}

// The texel of a region at its picture's coordinates (0..1), read from its texture.
Rgba TexelOf(const GlAtlas& atlas, const AtlasSlot& slot, glm::vec2 uv) {
    TextureRegion region = atlas.Region(slot);
    glm::vec2 at = region.Map(uv) * glm::vec2(atlas.PageSize(), atlas.PageHeight(slot.page));
    GLuint frame = 0;
    glGenFramebuffers(1, &frame);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, region.texture, 0);
    Rgba texel{};
    glReadPixels(static_cast<GLint>(at.x), static_cast<GLint>(at.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &frame);
    return texel;
}

TEST_F(AtlasTest, APageGrowsToWhatItHoldsAndKeepsItsPictures) {
    constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};
    GlAtlas atlas;
    ASSERT_EQ(atlas.PageSize(), 2048);
    TextRasterizer rasterizer;
    GlTextCache texts(rasterizer, atlas);
    texts.Get("Score", 30, {1, 1, 1, 1}, Alignment::MiddleCenter, 0);

    const std::vector<std::uint8_t> red = Solid(600, 300, kRed), blue = Solid(600, 300, kBlue);
    AtlasSlot first = atlas.Add(red.data(), 600, 300, true);
    ASSERT_EQ(first.page, 0);
    const int height = atlas.PageHeight(0);
    EXPECT_LT(height, atlas.PageSize()) << "a page holding a string and one picture is not the whole square";
    const GLuint before = atlas.Region(first).texture;

    // Pictures side by side, then on a shelf below, until the page grows.
    std::vector<AtlasSlot> more;
    while (atlas.PageHeight(0) == height && more.size() < 8) more.push_back(atlas.Add(blue.data(), 600, 300, true));
    ASSERT_GT(atlas.PageHeight(0), height);
    EXPECT_EQ(atlas.PageCount(), 1);
    const GLuint grown = atlas.Region(first).texture;
    EXPECT_NE(grown, before);
    EXPECT_TRUE(glIsTexture(before)) << "triangles queued this frame still draw from the old texture";

    for (glm::vec2 uv : {glm::vec2(0.5f), glm::vec2(0.01f), glm::vec2(0.99f)})
        EXPECT_EQ(TexelOf(atlas, first, uv), kRed) << "kept through the growth, at " << uv.x;
    EXPECT_EQ(TexelOf(atlas, more.back(), glm::vec2(0.5f)), kBlue) << "the picture that grew it";
    EXPECT_EQ(texts.Get("Score", 30, {1, 1, 1, 1}, Alignment::MiddleCenter, 0).region.texture, grown)
        << "a cached string reads its region again";

    atlas.EndFrame();
    EXPECT_FALSE(glIsTexture(before));
}

}  // namespace
}  // namespace kel::gl
