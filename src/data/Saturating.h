#pragma once
// Counts and scores come from the store as found, so they may sit at either end
// of int: a sum stops there instead of wrapping round.
#include <limits>

inline int SaturatingAdd(int a, int b) {
    int sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
