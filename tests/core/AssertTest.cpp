// KEL_ASSERT: where it is checked, a broken invariant stops the process and
// says what must hold and where; where it is not, its condition never runs.
#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/ScratchLists.h"

namespace {

TEST(KelAssert, ABrokenInvariantStopsAndSaysWhatMustHoldAndWhere) {
    if (!KEL_ASSERTS_ON) GTEST_SKIP() << "checked in debug and sanitizer builds only";
    const int rings = 3;
    EXPECT_DEATH(KEL_ASSERT(rings == 2, "a level has two rings here"),
                 "KEL_ASSERT failed: a level has two rings here \\(rings == 2\\) at .*AssertTest\\.cpp:[0-9]+");
    KEL_ASSERT(rings == 3, "a level has three rings here");  // one that holds goes on
}

// The engine's own invariants: a scene function with no engine alive (it
// would dereference nothing), leases of scratch lists ended out of order.
TEST(KelAssert, TheEnginesInvariantsAreChecked) {
    if (!KEL_ASSERTS_ON) GTEST_SKIP() << "checked in debug and sanitizer builds only";
    ASSERT_EQ(kel::Engine::Current(), nullptr);
    EXPECT_DEATH(kel::FindObject("Ball"), "an engine is alive when a scene function is called");
    EXPECT_DEATH(
        {
            kel::ScratchLists<int> lists;
            auto* outer = new kel::ScratchLists<int>::Lease(lists.Take());
            auto inner = lists.Take();
            delete outer;  // before the inner one
        },
        "leases of scratch lists end in the reverse order they were taken");
}

// A condition with a side effect must not change what a release build does.
TEST(KelAssert, TheConditionRunsOnlyWhereItIsChecked) {
    int evaluated = 0;
    KEL_ASSERT(++evaluated == 1, "counted once");
    EXPECT_EQ(evaluated, KEL_ASSERTS_ON ? 1 : 0);
}

}  // namespace
