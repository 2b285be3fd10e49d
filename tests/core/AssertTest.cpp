// KEL_ASSERT: where it is checked, a broken invariant stops the process and
// says what must hold and where; where it is not, its condition never runs.
#include <gtest/gtest.h>

#include "engine/core/Assert.h"

namespace {

TEST(KelAssert, ABrokenInvariantStopsAndSaysWhatMustHoldAndWhere) {
    if (!KEL_ASSERTS_ON) GTEST_SKIP() << "checked in debug and sanitizer builds only";
    const int rings = 3;
    EXPECT_DEATH(KEL_ASSERT(rings == 2, "a level has two rings here"),
                 "KEL_ASSERT failed: a level has two rings here \\(rings == 2\\) at .*AssertTest\\.cpp:[0-9]+");
    KEL_ASSERT(rings == 3, "a level has three rings here");  // one that holds goes on
}

// A condition with a side effect must not change what a release build does.
TEST(KelAssert, TheConditionRunsOnlyWhereItIsChecked) {
    int evaluated = 0;
    KEL_ASSERT(++evaluated == 1, "counted once");
    EXPECT_EQ(evaluated, KEL_ASSERTS_ON ? 1 : 0);
}

}  // namespace
