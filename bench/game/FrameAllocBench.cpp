// Heap allocations of a steady frame of the real tower scene: this program
// replaces the global operator new, so every allocation of the process is
// counted, and each benchmark reports how many fell into its frames
// (allocs_per_frame, bytes_per_frame). It also stands in for the C library's
// malloc, calloc and realloc, so mallocs_per_frame counts every block the
// process takes from the heap in those frames, any thread's: operator new's
// and those of the C libraries (SQLite, Bullet) that operator new never sees.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/BenchGame.h"
#include "engine/app/WindowedRunner.h"
#include "engine/core/Log.h"
#include "engine/draw/FrameCollector.h"
#include "engine/platform/sdk/NativeBridge.h"
#include "engine/ui/Input.h"
#include "shared/TestWindow.h"

namespace {
std::atomic<long long> allocations{0};
std::atomic<long long> allocatedBytes{0};
std::atomic<long long> mallocs{0};

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocatedBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

// glibc's own entry points, which a program's malloc may hand on to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) {
    mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using benchgame::BenchGame;

// The SDK as a device has it, for counting: it takes every call and keeps
// nothing, where the tests' double records each one (its copies would be
// counted as the frame's). The game still builds every call in full.
class QuietSdk final : public kel::NativeBridge {
public:
    long long calls = 0;

    kel::NativeClassHandle FindClass(const std::string&) override { return std::make_shared<Class>(); }
    void CallStaticVoid(const kel::NativeClassHandle&, const std::string&, const std::vector<std::string>&) override {
        ++calls;
    }
    std::string CallStaticString(const kel::NativeClassHandle&, const std::string&,
                                 const std::vector<std::string>&) override {
        ++calls;
        return {};
    }

private:
    struct Class final : kel::NativeClass {};
};

// The log as the app's console has it: each line written out (here only
// counted), none kept.
struct QuietLog {
    long long lines = 0;
    int sink = 0;
    explicit QuietLog(kel::LogCapture& capture) {
        capture.Stop();
        sink = kel::log::AddSink([this](kel::LogLevel, std::string_view) { ++lines; });
    }
    ~QuietLog() { kel::log::RemoveSink(sink); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

enum class Scene { Fall, Bounce, Turn, Drag };

// A finger held on the tower, sliding a few pixels left and right in turn:
// the tower turns through the game's own drag path, back and forth over the
// piece the ball bounces on.
void Slide(long long frame) {
    const float x = 360.0f + (frame % 2 == 0 ? 6.0f : -6.0f);
    kel::Input::SetPointer({x, 900.0f}, true);
}

void TurnRings(float degrees) {
    for (TiaoRoad* ring : gametest::Rings()) {
        kel::Transform& t = ring->GetTransform();
        t.RotateAround(t.Position(), {0, 1, 0}, degrees);
    }
}

// How a frame is drawn: not at all (headless), its draw list gathered as a
// window's frame does before the renderer sends it (no GL), or in a real
// window (Xvfb), where mallocs_per_frame also counts what the GL driver takes.
enum class Drawn { No, List, Window };

// A window on the game's engine, unthrottled and at the game's fixed step;
// none for the other two.
std::unique_ptr<kel::WindowedRunner> WindowFor(BenchGame& game, Drawn drawn) {
    if (drawn != Drawn::Window) return nullptr;
    kel::WindowSettings settings = gametest::TestWindowSettings();
    settings.keepLastFrame = false;
    settings.fixedDelta = benchgame::kFrame;
    return gametest::OpenTestWindow(*game.engine, settings);
}

void Count(benchmark::State& state, Scene scene, Drawn drawn = Drawn::No) {
    auto owned = std::make_unique<QuietSdk>();
    QuietSdk& sdk = *owned;
    BenchGame game(1, std::move(owned));
    QuietLog log(game.log);
    std::unique_ptr<kel::WindowedRunner> window = WindowFor(game, drawn);
    if (window && !window->Ok()) return state.SkipWithError(window->Error().c_str());
    kel::FrameCollector collector;  // kept from frame to frame, as a window keeps its own
    const auto frame = [&] {
        if (window) return static_cast<void>(window->Step());
        game.Frame();
        if (drawn == Drawn::List) benchmark::DoNotOptimize(&collector.Collect({720, 1280}));
    };
    if (scene == Scene::Fall) benchgame::StandTowerForFall();
    benchgame::PutBallOnTop(game);
    for (int i = 0; i < 300; ++i) {  // past the first landing (and drag): pools and caches filled
        if (scene == Scene::Drag) Slide(i);
        frame();
    }
    long long frames = 0, count = 0, bytes = 0, blocks = 0;
    // A frame in which the ball passes a ring builds the next one then and
    // there; those frames are counted apart, so the rest show as they are.
    long long builds = 0, countInBuilds = 0;
    const long long callsBefore = sdk.calls, linesBefore = log.lines;
    for (auto _ : state) {
        if (scene == Scene::Turn) TurnRings(1);
        if (scene == Scene::Drag) Slide(frames);
        const float nextRingBefore = TMap::Instance->NextRingHeight();
        long long before = allocations.load(), beforeBytes = allocatedBytes.load(), beforeBlocks = mallocs.load();
        frame();
        const long long made = allocations.load() - before;
        count += made;
        bytes += allocatedBytes.load() - beforeBytes;
        blocks += mallocs.load() - beforeBlocks;
        ++frames;
        if (TMap::Instance->NextRingHeight() != nextRingBefore) {
            ++builds;
            countInBuilds += made;
        }
        if (scene == Scene::Fall && benchgame::FallIsOver(game)) benchgame::PutBallOnTop(game);
    }
    const auto ratio = [](long long n, long long of) { return of ? static_cast<double>(n) / static_cast<double>(of) : 0.0; };
    const auto perFrame = [&](long long n) { return ratio(n, frames); };
    state.counters["allocs_per_frame"] = perFrame(count);
    state.counters["bytes_per_frame"] = perFrame(bytes);
    state.counters["mallocs_per_frame"] = perFrame(blocks);
    state.counters["ring_builds"] = static_cast<double>(builds);
    state.counters["allocs_per_ring_build"] = ratio(countInBuilds, builds);
    state.counters["allocs_per_frame_without_build"] = ratio(count - countInBuilds, frames - builds);
    // What the frames still sent and said, so the figure is seen to count them.
    state.counters["sdk_calls_per_frame"] = perFrame(sdk.calls - callsBefore);
    state.counters["log_lines_per_frame"] = perFrame(log.lines - linesBefore);
}

void BM_FallFrameAllocations(benchmark::State& state) { Count(state, Scene::Fall); }
void BM_BounceFrameAllocations(benchmark::State& state) { Count(state, Scene::Bounce); }
void BM_TurnFrameAllocations(benchmark::State& state) { Count(state, Scene::Turn); }
void BM_DragFrameAllocations(benchmark::State& state) { Count(state, Scene::Drag); }
void BM_DrawnFallFrameAllocations(benchmark::State& state) { Count(state, Scene::Fall, Drawn::List); }
void BM_WindowedFallFrameAllocations(benchmark::State& state) { Count(state, Scene::Fall, Drawn::Window); }

// A level load: the scene reloaded at the end of a frame (the game's restart),
// then its first frame, in which the game manager builds the tower. Its
// allocations are its own figure: a load may allocate, a steady frame not.
void BM_LevelLoadAllocations(benchmark::State& state) {
    BenchGame game;
    QuietLog log(game.log);
    long long first = 0;  // the first reload after boot fills caches too
    for (int i = 0; i < 3; ++i) {
        long long before = allocations.load();
        TiaoTiaoGameManager::Instance->ReStartGame();
        game.Frame();
        game.Frame();
        if (i == 0) first = allocations.load() - before;
    }
    long long loads = 0, count = 0, bytes = 0, blocks = 0;
    for (auto _ : state) {
        long long before = allocations.load(), beforeBytes = allocatedBytes.load(), beforeBlocks = mallocs.load();
        TiaoTiaoGameManager::Instance->ReStartGame();
        game.Frame();
        game.Frame();
        count += allocations.load() - before;
        bytes += allocatedBytes.load() - beforeBytes;
        blocks += mallocs.load() - beforeBlocks;
        ++loads;
    }
    state.counters["allocs_first_load"] = static_cast<double>(first);
    state.counters["allocs_per_load"] = static_cast<double>(count) / static_cast<double>(loads);
    state.counters["bytes_per_load"] = static_cast<double>(bytes) / static_cast<double>(loads);
    state.counters["mallocs_per_load"] = static_cast<double>(blocks) / static_cast<double>(loads);
}

}  // namespace

// A fixed number of frames, so every run counts the same stretch of play.
BENCHMARK(BM_FallFrameAllocations)->Iterations(2000);
BENCHMARK(BM_BounceFrameAllocations)->Iterations(2000);
BENCHMARK(BM_TurnFrameAllocations)->Iterations(2000);
BENCHMARK(BM_DragFrameAllocations)->Iterations(2000);
BENCHMARK(BM_DrawnFallFrameAllocations)->Iterations(2000);
BENCHMARK(BM_WindowedFallFrameAllocations)->Iterations(2000);
BENCHMARK(BM_LevelLoadAllocations)->Iterations(50);
