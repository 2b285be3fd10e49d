/*
 * Checks the default screen size and that a size with a zero side is ignored, then restores the
 * default for later tests.
 */
#include "engine/core/Screen.h"

#include <gtest/gtest.h>

namespace {

TEST(Screen, SizeDefaultsToPortrait720And1280AndKeepsItThroughANoSize) {
    EXPECT_EQ(kel::Screen::Width(), 720);
    EXPECT_EQ(kel::Screen::Height(), 1280);
    kel::Screen::SetSize(1080, 2340);
    kel::Screen::SetSize(0, 100);  // ignored
    EXPECT_EQ(kel::Screen::Width(), 1080);
    EXPECT_EQ(kel::Screen::Height(), 2340);
    kel::Screen::SetSize(720, 1280);
}

}  // namespace
