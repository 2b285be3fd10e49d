// Heap allocations of a steady frame of the real tower scene: this program
// replaces the global operator new, so every allocation of the process is
// counted, and each benchmark reports how many fell into its frames.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/support/BenchGame.h"

namespace {
std::atomic<long long> allocations{0};
std::atomic<long long> allocatedBytes{0};

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocatedBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using benchgame::BenchGame;

enum class Scene { Fall, Bounce, Turn };

void TurnRings(float degrees) {
    for (TiaoRoad* ring : gametest::Rings()) {
        kel::Transform& t = ring->GetTransform();
        t.RotateAround(t.Position(), {0, 1, 0}, degrees);
    }
}

void Count(benchmark::State& state, Scene scene) {
    BenchGame game(1);
    if (scene == Scene::Fall) benchgame::StandTowerForFall();
    benchgame::PutBallOnTop(game);
    for (int i = 0; i < 300; ++i) game.Frame();  // past the first landing: pools and caches filled
    long long frames = 0, count = 0, bytes = 0;
    for (auto _ : state) {
        if (scene == Scene::Turn) TurnRings(1);
        long long before = allocations.load(), beforeBytes = allocatedBytes.load();
        game.Frame();
        count += allocations.load() - before;
        bytes += allocatedBytes.load() - beforeBytes;
        ++frames;
        if (scene == Scene::Fall && benchgame::FallIsOver(game)) benchgame::PutBallOnTop(game);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(count) / static_cast<double>(frames);
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
}

void BM_FallFrameAllocations(benchmark::State& state) { Count(state, Scene::Fall); }
void BM_BounceFrameAllocations(benchmark::State& state) { Count(state, Scene::Bounce); }
void BM_TurnFrameAllocations(benchmark::State& state) { Count(state, Scene::Turn); }

}  // namespace

// A fixed number of frames, so every run counts the same stretch of play.
BENCHMARK(BM_FallFrameAllocations)->Iterations(2000);
BENCHMARK(BM_BounceFrameAllocations)->Iterations(2000);
BENCHMARK(BM_TurnFrameAllocations)->Iterations(2000);
