// The block pool hands a freed block out again, but only for a request the
// block holds: a smaller block given out for a larger request would be
// written past its end.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/BlockPool.h"

namespace {

using kel::blockpool::Give;
using kel::blockpool::Take;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // every block from the heap: nothing is handed out again
#else
constexpr bool kPooled = true;
#endif

TEST(BlockPool, AFreedBlockComesBackOnlyForARequestItHolds) {
    if (!kPooled) GTEST_SKIP() << "built with AddressSanitizer: blocks are not kept";
    struct Case {
        std::size_t given, asked;
        bool same;
    } cases[] = {
        {48, 48, true},  {48, 33, true},   {48, 49, false}, {16, 1, true},
        {17, 16, false}, {512, 497, true}, {512, 513, false},
    };
    for (const Case& c : cases) {
        void* block = Take(c.given);
        Give(block, c.given);
        void* again = Take(c.asked);
        EXPECT_EQ(again == block, c.same) << c.given << " given, " << c.asked << " asked";
        Give(again, c.asked);
        if (again != block) Give(Take(c.given), c.given);  // the first one, back where it was
    }
}

// A behaviour deleted through its base gives its block back by its own size:
// the next request of that size gets it.
struct Large final : kel::Behaviour {
    char payload[300];
};

TEST(BlockPool, ABehaviourGoesBackBySizeOfItsOwnType) {
    if (!kPooled) GTEST_SKIP() << "built with AddressSanitizer: blocks are not kept";
    std::unique_ptr<kel::Behaviour> owned = std::make_unique<Large>();
    void* block = owned.get();
    owned.reset();
    void* again = Take(sizeof(Large));
    EXPECT_EQ(again, block);
    Give(again, sizeof(Large));
}

}  // namespace
