// The visible part of a picture: what a label keeps of its line box.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Texture.h"

namespace kel {
namespace {

// Checks the box that encloses the visible pixels of a picture, and the copying of such a box into
// bytes. The first test paints dots on a transparent picture and compares the box found, widened
// by the margin and cut at the edges. The second gives each pixel its own position as a colour.
struct Dot {
    int x, y;
};

struct Case {
    const char* name;
    std::vector<Dot> dots;  // pixels made visible in a 10 x 6 picture
    int margin;
    // Given as x, y, width and height. Dot (9, 5) with margin 1 would span columns 8 to 10 and
    // rows 4 to 6, but the picture ends at 9 and 5, which leaves {8, 4, 2, 2}.
    PixelBox expected;
};

TEST(VisibleBox, HoldsEveryVisiblePixelAndItsRimWithinThePicture) {
    const Case cases[] = {
        {"AllTransparent", {}, 1, {}},
        {"OnePixelInside", {{4, 2}}, 0, {4, 2, 1, 1}},
        {"RimAroundIt", {{4, 2}}, 1, {3, 1, 3, 3}},
        {"RimCutAtTheTopLeft", {{0, 0}}, 2, {0, 0, 3, 3}},
        {"RimCutAtTheBottomRight", {{9, 5}}, 1, {8, 4, 2, 2}},
        {"SpreadPixels", {{2, 4}, {7, 1}}, 1, {1, 0, 8, 6}},
        {"EveryCorner", {{0, 0}, {9, 0}, {0, 5}, {9, 5}}, 1, {0, 0, 10, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture picture("p", 10, 6, {1, 1, 1, 0});
        for (Dot d : c.dots) picture.SetPixel(d.x, d.y, {1, 1, 1, 1.0f / 255});  // faintest is still visible
        EXPECT_EQ(VisibleBox(picture, c.margin), c.expected);
    }
}

TEST(VisibleBox, PixelsInCopiesTheBoxRowByRow) {
    Texture picture("p", 4, 3, {0, 0, 0, 0});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) picture.SetPixel(x, y, {x / 255.0f, y / 255.0f, 0, 1});
    std::vector<std::uint8_t> pixels = PixelsIn(picture, {1, 1, 2, 2});
    // Red holds x and green holds y, so the order read is (1,1), (2,1), (1,2), (2,2).
    const std::vector<std::uint8_t> expected = {1, 1, 0, 255, 2, 1, 0, 255, 1, 2, 0, 255, 2, 2, 0, 255};
    EXPECT_EQ(pixels, expected);
}

}  // namespace
}  // namespace kel
