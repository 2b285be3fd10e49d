// Random draws: integer [a, b), real [a, b], repeatable when seeded.
#include <climits>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace kel {
namespace {

// The range is half open, so min can be drawn and max cannot.
struct IntCase {
    int min, max;
};

class RandomIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(RandomIntTest, CoversTheRangeButNeverTheUpperBound) {
    auto [min, max] = GetParam();
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int v = Random::Range(min, max);
        ASSERT_GE(v, min);
        ASSERT_LT(v, max);
        seen.insert(v);
    }
    // The widening to long long comes before the subtraction because INT_MAX minus INT_MIN does
    // not fit in an int. That case gives 4294967295 and skips the coverage check, since 5000 draws
    // could not reach every value.
    if (static_cast<long long>(max) - min <= 12) {
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(max - min)) << "every value in [min, max) comes up";
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntTest,
                         ::testing::Values(IntCase{0, 1}, IntCase{0, 2}, IntCase{1, 4}, IntCase{-3, 3}, IntCase{0, 12},
                                           IntCase{INT_MAX - 2, INT_MAX}, IntCase{INT_MIN, INT_MIN + 3},
                                           IntCase{INT_MIN, INT_MAX}));

TEST(RandomTest, EmptyOrReversedIntRangeGivesTheLowerBound) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
}

TEST(RandomTest, RealStaysWithinBothEnds) {
    Random::Seed(11);
    struct Case {
        float min, max;
    };
    for (Case c : {Case{0, 180}, Case{0, 360}, Case{-1, 1}, Case{2.5f, 2.5f}, Case{0, 1e-30f}}) {
        // Both start outside every tested range, so the first draw replaces them.
        float lo = 1e30f, hi = -1e30f;
        for (int i = 0; i < 20000; ++i) {
            float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // Spread over the range, not stuck at one end.
        EXPECT_LE(lo, c.min + (c.max - c.min) * 0.01f);
        // For 0 to 360 the lowest draw must be at most 3.6 and the highest at least 356.4. For the
        // single point 2.5 the margin is zero, so both must equal 2.5.
        EXPECT_GE(hi, c.max - (c.max - c.min) * 0.01f);
    }
}

TEST(RandomTest, SeedMakesTheSequenceRepeat) {
    // Integer and real draws alternate, so the comparison covers both overloads and the order in
    // which they use up the shared sequence.
    auto draw = [] {
        std::vector<double> out;
        for (int i = 0; i < 32; ++i) {
            out.push_back(Random::Range(0, 1000));
            out.push_back(Random::Range(0.0f, 360.0f));
        }
        return out;
    };
    Random::Seed(2024);
    auto first = draw();
    Random::Seed(2024);
    EXPECT_EQ(draw(), first);
    Random::Seed(2025);
    EXPECT_NE(draw(), first);
}

}  // namespace
}  // namespace kel
