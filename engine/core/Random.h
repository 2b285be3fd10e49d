#pragma once
// The process-wide random generator behind every random choice of the game.
// Unseeded (from the OS) by default; tests and `--seed` make it repeatable.
#include <cstdint>

namespace kel::Random {

void Seed(std::uint64_t seed);
void SeedFromDevice();

// Uniform integer in [min, max): the upper bound is never returned.
// Returns min when max <= min.
int Range(int min, int max);

// Uniform real in [min, max]: both ends can be returned.
float Range(float min, float max);

}  // namespace kel::Random
