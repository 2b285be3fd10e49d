#include <gtest/gtest.h>

#include "engine/app/WindowFit.h"

namespace kel {
namespace {

TEST(FitWindowSize, KeepsThePortraitShapeAndNeverGrows) {
    struct Case {
        glm::ivec2 usable, expected;
    };
    const Case cases[] = {
        {{1280, 1400}, {720, 1280}},   // fits as it is
        {{1920, 1040}, {585, 1040}},   // a landscape desktop: scaled to its height
        {{600, 2000}, {600, 1066}},    // narrow: scaled to its width
        {{4000, 4000}, {720, 1280}},   // never scaled up
        {{0, 0}, {720, 1280}},         // the display told nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usable.x << "x" << c.usable.y);
        EXPECT_EQ(FitWindowSize({720, 1280}, c.usable), c.expected);
    }
}

}  // namespace
}  // namespace kel
