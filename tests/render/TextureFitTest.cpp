// A picture made smaller to fit a size: the size it gets, and that each new
// pixel is the average of those it covers.
#include <gtest/gtest.h>

#include "engine/render/TextureFit.h"

namespace kel {
namespace {

TEST(TextureFit, KeepsTheShapeWithinTheBounds) {
    struct Case {
        int width, height, maxWidth, maxHeight;
        int fitWidth, fitHeight;  // 0: already fits, nothing made
    };
    const Case cases[] = {
        {4096, 4096, 720, 1280, 720, 720},
        {2048, 2048, 1080, 2340, 1080, 1080},
        {3000, 1000, 720, 1280, 720, 240},
        {1000, 3000, 720, 1280, 426, 1280},
        {720, 1280, 720, 1280, 0, 0},
        {100, 50, 720, 1280, 0, 0},
        {721, 1, 720, 1280, 720, 1},
        {5000, 1, 720, 1280, 720, 1},  // never below one pixel
        {100, 100, 0, 1280, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.maxWidth << "x" << c.maxHeight);
        Texture picture("p", c.width, c.height);
        std::shared_ptr<Texture> fit = FittedWithin(picture, c.maxWidth, c.maxHeight);
        if (c.fitWidth == 0) {
            EXPECT_EQ(fit, nullptr);
            continue;
        }
        ASSERT_NE(fit, nullptr);
        EXPECT_EQ(fit->width, c.fitWidth);
        EXPECT_EQ(fit->height, c.fitHeight);
        EXPECT_EQ(fit->pixels.size(), static_cast<std::size_t>(c.fitWidth) * c.fitHeight * 4);
        EXPECT_EQ(fit->name, "p");
    }
}

// Halved, each pixel is its 2x2 block's average; a transparent pixel adds no
// colour, only its alpha.
TEST(TextureFit, EachPixelAveragesWhatItCovers) {
    Texture picture("p", 4, 2, {0, 0, 0, 1});
    picture.SetPixel(0, 0, {1, 0, 0, 1});
    picture.SetPixel(1, 0, {0, 0, 1, 1});
    picture.SetPixel(0, 1, {1, 0, 0, 1});
    picture.SetPixel(1, 1, {0, 0, 1, 1});
    picture.SetPixel(2, 0, {1, 1, 1, 1});
    picture.SetPixel(3, 0, {0, 1, 0, 0});  // transparent green
    picture.SetPixel(2, 1, {1, 1, 1, 1});
    picture.SetPixel(3, 1, {1, 1, 1, 0});
    std::shared_ptr<Texture> fit = FittedWithin(picture, 2, 2);
    ASSERT_NE(fit, nullptr);
    ASSERT_EQ(fit->width, 2);
    ASSERT_EQ(fit->height, 1);
    const std::uint8_t* p = fit->pixels.data();
    EXPECT_EQ(p[0], 128);  // red and blue, half each
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 128);
    EXPECT_EQ(p[3], 255);
    EXPECT_EQ(p[4], 255);  // white: the transparent pixels bring no green
    EXPECT_EQ(p[5], 255);
    EXPECT_EQ(p[6], 255);
    EXPECT_EQ(p[7], 128);  // half the block is transparent
}

}  // namespace
}  // namespace kel
