/*
 * Draws integers and floats from one process-wide 64-bit generator, so a seed repeats results only
 * when the Range calls come in the same order.
 */
#include "engine/core/Random.h"

#include <random>

namespace kel::Random {
namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}
}  // namespace

void Seed(std::uint64_t seed) { Generator().seed(seed); }
void SeedFromDevice() { Generator().seed(std::random_device{}()); }

int Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both bounds, hence max - 1: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<long long> dist(min, static_cast<long long>(max) - 1);
    return static_cast<int>(dist(Generator()));
}

float Range(float min, float max) {
    // 53 random bits over (2^53 - 1) gives a fraction in [0, 1] with both ends reachable.
    constexpr double kDen = static_cast<double>((1ull << 53) - 1);
    // Dropping 11 of the 64 bits leaves 53, which a double holds exactly.
    double u = static_cast<double>(Generator()() >> 11) / kDen;
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

}  // namespace kel::Random
