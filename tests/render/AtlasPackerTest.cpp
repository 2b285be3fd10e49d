// Rectangles placed in an atlas page and taken back.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/AtlasPacker.h"

namespace kel {
namespace {

bool Overlap(const AtlasRect& a, const AtlasRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(AtlasPacker, RectanglesStayInsideThePageAndNeverOverlapThroughAllocationsAndFrees) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        AtlasPacker page(512);
        std::mt19937 random(seed);
        std::vector<AtlasRect> live;
        for (int step = 0; step < 3000; ++step) {
            if (!live.empty() && random() % 3 == 0) {
                std::size_t i = random() % live.size();
                page.Free(live[i]);
                live.erase(live.begin() + static_cast<long>(i));
                continue;
            }
            auto rect = page.Allocate(1 + static_cast<int>(random() % 120), 1 + static_cast<int>(random() % 70));
            if (!rect) continue;
            EXPECT_GE(rect->x, 0);
            EXPECT_GE(rect->y, 0);
            EXPECT_LE(rect->x + rect->width, 512);
            EXPECT_LE(rect->y + rect->height, 512);
            for (const AtlasRect& other : live) ASSERT_FALSE(Overlap(*rect, other)) << "step " << step;
            live.push_back(*rect);
        }
        for (const AtlasRect& r : live) page.Free(r);
        EXPECT_TRUE(page.Empty());
        EXPECT_EQ(page.ShelfCount(), 0);  // every row given back
        EXPECT_TRUE(page.Allocate(512, 512));
    }
}

TEST(AtlasPacker, AFreedSpanJoinsItsFreeNeighboursAndIsUsedAgain) {
    AtlasPacker page(256);
    auto a = page.Allocate(100, 20), b = page.Allocate(100, 20), c = page.Allocate(50, 20);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(b->y, a->y);  // one shelf
    page.Free(*b);
    page.Free(*a);
    auto joined = page.Allocate(200, 18);  // only fits where a and b were
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->x, 0);
    EXPECT_EQ(joined->y, a->y);
}

// A score label that changes every frame: each string is kept for a while
// after it was last shown, then freed. The page must never run out.
TEST(AtlasPacker, ALabelChangingEveryFrameCyclesThroughTheSameRows) {
    AtlasPacker page(1024);
    std::vector<std::pair<int, AtlasRect>> kept;  // frame shown, rect
    int mostShelves = 0;
    for (int frame = 0; frame < 20000; ++frame) {
        std::erase_if(kept, [&](const auto& k) {
            if (frame - k.first <= 120) return false;
            page.Free(k.second);
            return true;
        });
        int digits = 1 + frame % 5;
        auto rect = page.Allocate(18 * digits + frame % 7, 36 + frame % 3);
        ASSERT_TRUE(rect) << "frame " << frame;
        kept.push_back({frame, *rect});
        mostShelves = std::max(mostShelves, page.ShelfCount());
    }
    EXPECT_LE(mostShelves, 20);
}

TEST(AtlasPacker, RequestsThatCannotFitAreRefused) {
    AtlasPacker page(64);
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-1, 5}, {65, 10}, {10, 65}}) EXPECT_FALSE(page.Allocate(w, h));
    EXPECT_TRUE(page.Allocate(64, 40));
    EXPECT_FALSE(page.Allocate(64, 30));  // 24 rows are left
    EXPECT_TRUE(page.Allocate(64, 24));
}

}  // namespace
}  // namespace kel
