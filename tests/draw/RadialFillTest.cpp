// The fan of a radial fill and the quads of images: pure geometry.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/draw/UiGeometry.h"
#include "engine/ui/Image.h"

namespace kel {
namespace {

using Points = std::vector<glm::vec2>;

// The fatal size check returns from this helper before the loop could index past the shorter
// vector. It ends only the helper, so the calling test goes on to its next case.
void ExpectPoints(const Points& actual, const Points& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << "point " << i;
    }
}

struct FanCase {
    float amount;
    Points expected;  // centre, then the edge clockwise from 12 o'clock (y down)
};

// The expected points lie in a unit square around its centre. An amount of 0.125 is 45 degrees,
// and from (0.5, 0.5) that ray runs straight into the corner (1, 0).
TEST(RadialFillFan, SweepsClockwiseFromTheTopThroughTheCorners) {
    const glm::vec2 c{0.5f, 0.5f}, top{0.5f, 0}, tr{1, 0}, br{1, 1}, bl{0, 1}, tl{0, 0};
    const FanCase cases[] = {
        {0.0f, {}},
        {-1.0f, {}},
        {NAN, {}},
        {0.125f, {c, top, tr}},              // ends exactly on a corner: listed once
        {0.25f, {c, top, tr, {1, 0.5f}}},
        {0.5f, {c, top, tr, br, {0.5f, 1}}},
        {0.75f, {c, top, tr, br, bl, {0, 0.5f}}},
        {1.0f, {c, top, tr, br, bl, tl, top}},  // closes on its start
        {3.0f, {c, top, tr, br, bl, tl, top}},  // clamped
    };
    // The trace adds the amount to each failure, which would otherwise only point into the shared
    // helper.
    for (const FanCase& fc : cases) {
        SCOPED_TRACE(fc.amount);
        ExpectPoints(RadialFillFan(fc.amount), fc.expected);
    }
}

TEST(RadialFillFan, AnEighthPastTheCornerMeetsTheSideWhereTheAngleSays) {
    // 60 degrees from the top: tan(30°) below the top-right corner's row, on the right edge.
    Points fan = RadialFillFan(1.0f / 6.0f);
    // back() needs a non-empty fan, so the count is asserted first: centre, top, corner and the
    // end point on the right edge, whose y is 0.5 - 0.5 * 0.577 = 0.211.
    ASSERT_EQ(fan.size(), 4u);
    EXPECT_NEAR(fan.back().x, 1.0f, 1e-5f);
    EXPECT_NEAR(fan.back().y, 0.5f - 0.5f * std::tan(glm::radians(30.0f)), 1e-5f);
}

TEST(ImageShape, RadialQuarterCoversOnlyTheTopRightQuarterOfItsRect) {
    Image image;
    image.fillMethod = Image::FillMethod::Radial360;
    image.SetFillAmount(0.25f);
    // The centre of this rect is (120, 240), so its top-right quarter spans x 120 to 140 and y 200
    // to 240.
    Rect rect{100, 200, 40, 80};
    UiShape shape = ImageShape(image, rect);
    ASSERT_EQ(shape.vertices.size(), 6u);  // two triangles of the fan
    for (const UiVertex& v : shape.vertices) {
        EXPECT_GE(v.position.x, 120 - 1e-3f);
        EXPECT_LE(v.position.y, 240 + 1e-3f);
    }
    // An amount of 0 gives an empty fan, and no fan means no vertices at all.
    image.SetFillAmount(0);
    EXPECT_TRUE(ImageShape(image, rect).vertices.empty());
}

TEST(ImageShape, SimpleQuadTakesTheSpritesTextureRectangleAndColour) {
    auto texture = std::make_shared<Texture>("atlas", 100, 50);
    Image image;
    image.color = {1, 0, 0, 0.5f};
    image.sprite = MakeSprite(texture);
    image.sprite->rect = {10, 20, 30, 25};  // texture pixels, top-left origin
    UiShape shape = ImageShape(image, {0, 0, 10, 10});
    ASSERT_EQ(shape.vertices.size(), 6u);
    EXPECT_EQ(shape.texture, texture);
    // Each bound starts at the far end of the 0 to 1 range, so the first vertex replaces both.
    glm::vec2 uvMin(1), uvMax(0);
    for (const UiVertex& v : shape.vertices) {
        uvMin = glm::min(uvMin, v.uv);
        uvMax = glm::max(uvMax, v.uv);
        EXPECT_EQ(v.color, image.color);
    }
    // Pixels divided by the texture's size: x runs from 10/100 to 40/100, y from 20/50 to 45/50,
    // with no vertical flip.
    EXPECT_NEAR(uvMin.x, 0.1f, 1e-6f);
    EXPECT_NEAR(uvMin.y, 0.4f, 1e-6f);
    EXPECT_NEAR(uvMax.x, 0.4f, 1e-6f);
    EXPECT_NEAR(uvMax.y, 0.9f, 1e-6f);
}

TEST(ImageShape, OverrideSpriteWinsAndPreserveAspectLetterboxes) {
    auto wide = std::make_shared<Texture>("wide", 200, 100);
    Image image;
    image.sprite = MakeSprite(std::make_shared<Texture>("square", 10, 10));
    image.overrideSprite = MakeSprite(wide);
    image.preserveAspect = true;
    UiShape shape = ImageShape(image, {0, 0, 100, 100});
    EXPECT_EQ(shape.texture, wide);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const UiVertex& v : shape.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // A 200 x 100 picture fits a 100 x 100 rect at half size, 100 x 50, and the 50 left over is
    // split into 25 above and 25 below.
    EXPECT_EQ(Rect::FromMinMax(lo, hi), (Rect{0, 25, 100, 50}));
}

}  // namespace
}  // namespace kel
