// The background's curve and its fog, as numbers (the shaders draw the same;
// tests/window/DrawingTest.cpp reads them back from the screen).
#include <gtest/gtest.h>

#include "engine/draw/Background.h"

namespace kel {
namespace {

TEST(Background, RunsFromTheColourAtTheTopToItsShadeAtTheBottomWithoutAKink) {
    const BackgroundLook look{{0.8f, 0.6f, 0.4f, 1}, {0.5f, 0.5f, 0.5f, 1}};
    EXPECT_EQ(BackgroundAt(look, 0), look.color);
    EXPECT_NEAR(BackgroundAt(look, 1).r, 0.4f, 1e-6f);
    EXPECT_NEAR(BackgroundAt(look, 1).b, 0.2f, 1e-6f);
    EXPECT_EQ(BackgroundAt(look, -1), BackgroundAt(look, 0)) << "above the view: its top edge";
    EXPECT_EQ(BackgroundAt(look, 2), BackgroundAt(look, 1)) << "below the view: its bottom edge";
    // Darker all the way down, by steps that change smoothly: neither flat anywhere nor bent at a point.
    float last = look.color.r, lastStep = 0;
    for (int i = 1; i <= 100; ++i) {
        float r = BackgroundAt(look, i / 100.0f).r, step = last - r;
        EXPECT_GT(step, 0) << "at " << i;
        if (i > 1) {
            EXPECT_NEAR(step, lastStep, 0.0001f) << "at " << i;
        }
        last = r;
        lastStep = step;
    }
    EXPECT_TRUE(IsFlat({look.color}));
    EXPECT_FALSE(IsFlat(look));
}

TEST(Background, FogIsNoneAboveWhereItBeginsAndItsShareAtTheBottom) {
    struct Case {
        const char* name;
        float from, atBottom, t, expected;
    };
    const Case cases[] = {
        {"above where it begins", 0.6f, 1, 0.5f, 0},
        {"where it begins", 0.6f, 1, 0.6f, 0},
        {"halfway down it", 0.6f, 1, 0.8f, 0.5f},
        {"the bottom edge", 0.6f, 0.8f, 1, 0.8f},
        {"a share above one is all", 0.6f, 3, 1, 1},
        {"none asked for", 0.6f, 0, 1, 0},
        {"beginning at the bottom edge: none (nothing to ramp over)", 1, 1, 1, 0},
        {"from the top edge", 0, 1, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        BackgroundLook look;
        look.fogFrom = c.from;
        look.fogAtBottom = c.atBottom;
        EXPECT_NEAR(FogAt(look, c.t), c.expected, 1e-6f) << c.name;
    }
}

}  // namespace
}  // namespace kel
