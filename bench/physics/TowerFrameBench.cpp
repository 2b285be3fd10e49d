// The game's frame against its floor, in one process: the real tower scene
// (headless, no drawing) and a bare Bullet world copied from that scene's own
// physics world at the same moment — the same shapes, poses, flags, ball and
// step — with the same save-file write at the same moments (a new best score
// on every ring passed), so the ratio of the two is what the engine and the
// game add.
//
// Fall: a whole level standing with every gap under the ball; it falls to the
// last ring, and is put back on top once it bounced down there.
// Bounce / Turn: the ball bouncing on the top ring, the tower standing or
// turning a degree each frame, as a drag turns it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "bench/support/BenchGame.h"
#include "bench/support/BestScoreFile.h"
#include "bench/support/BulletClone.h"
#include "content/scenes/TowerScene.h"
#include "engine/physics/Physics.h"
#include "engine/core/Instance.h"
#include "engine/draw/FrameCollector.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PrefStore.h"
#include "src/data/TGameData.h"

namespace {

using benchgame::BenchGame;
using benchgame::BestScoreFile;
using benchgame::BulletClone;
using benchgame::kFrame;

constexpr float kBounceSpeed = 8.0f;   // the ball's jump speed
constexpr float kTurnPerFrame = 1.0f;  // degrees

enum class Scene { Fall, Bounce, Turn };

// What a game frame runs with beyond the scene: the play feedback (shatter,
// +N, glow, shadow...) and where the preferences live.
struct Options {
    bool feedback = true;
    bool storeInMemory = false;
    bool drawList = false;  // each frame's draw list gathered too, as a window's frame does before it draws
};

// The game set up for a scene, its physics settled on the ball's start.
struct Setup {
    bool feedbackSet;
    BenchGame game;
    explicit Setup(Scene scene, Options options = {})
        : feedbackSet((content::SetPlayFeedback(options.feedback), true)), game(1, nullptr, options.storeInMemory) {
        if (scene == Scene::Fall) benchgame::StandTowerForFall();
        benchgame::PutBallOnTop(game);
        game.Frame();  // the ball placed in the physics world
    }
};

// Turns every ring as the drag does, about its own centre line. The rings
// are gathered again only when the tower's tree changed (a ring built or
// gone), as the floor keeps its own list of objects.
class RingTurner {
public:
    void Turn(float degrees) {
        const kel::SceneObject& tower = TMap::Instance->MapRoot()->Object();
        if (!gathered_ || gatheredAt_ != tower.SubtreeVersion()) {
            rings_ = gametest::Rings();
            gatheredAt_ = tower.SubtreeVersion();
            gathered_ = true;
        }
        for (TiaoRoad* ring : rings_) {
            kel::Transform& t = ring->GetTransform();
            t.RotateAround(t.Position(), {0, 1, 0}, degrees);
        }
    }

private:
    std::vector<TiaoRoad*> rings_;
    std::uint64_t gatheredAt_ = 0;
    bool gathered_ = false;
};

void Floor(benchmark::State& state, Scene scene) {
    Setup setup(scene);
    BulletClone bare(kel::Physics::World().Bullet());
    btRigidBody& ball = bare.Ball();
    const btTransform start = ball.getWorldTransform();
    // Passing a ring scores, and each ring passed beats the best score: the
    // game writes it through to its file then, so the floor does too.
    BestScoreFile save(kel::Prefs::Get().FilePath());
    const std::vector<float> rings = bare.TriggerHeights();
    TGameData& data = *kel::InstanceOf<TGameData>();
    int score = data.TScore(), best = data.TScoreBest();
    long long falls = 0;
    bool touched = false;
    for (auto _ : state) {
        if (scene == Scene::Turn) bare.TurnStatics(kTurnPerFrame);
        const float above = ball.getWorldTransform().getOrigin().y();
        bare.Step(kFrame);
        const float now = ball.getWorldTransform().getOrigin().y();
        for (float ring : rings)
            if (above > ring && now <= ring && (score += data.TLevel()) > best) save.Write(best = score);
        // A touch that begins bounces the ball, as the game's contact-begin does.
        bool touches = bare.BallTouches(kel::PhysicsWorld::kTouchDistance);
        bool begins = touches && !touched;
        touched = touches;
        if (begins) {
            ball.setLinearVelocity(btVector3(0, kBounceSpeed, 0));
            if (scene == Scene::Fall && ball.getWorldTransform().getOrigin().y() < benchgame::kFallBottom) {
                ball.setWorldTransform(start);
                ball.setInterpolationWorldTransform(start);
                ball.setLinearVelocity(btVector3(0, 0, 0));
                ++falls;
            }
        }
    }
    state.counters["falls"] = static_cast<double>(falls);
    state.counters["objects"] = static_cast<double>(bare.ObjectCount());
    state.counters["best_writes"] = static_cast<double>(save.Writes());
}

void Game(benchmark::State& state, Scene scene, Options options = {}) {
    Setup setup(scene, options);
    BenchGame& game = setup.game;
    long long falls = 0, writes = 0;
    bool over = false;
    TGameData& data = *kel::InstanceOf<TGameData>();
    kel::FrameCollector collector;  // kept from frame to frame, as a window keeps its own
    RingTurner turner;
    for (auto _ : state) {
        if (scene == Scene::Turn) turner.Turn(kTurnPerFrame);
        const int best = data.TScoreBest();
        game.Frame();
        if (options.drawList) benchmark::DoNotOptimize(&collector.Collect({720, 1280}));
        writes += data.TScoreBest() != best;
        if (scene == Scene::Fall && benchgame::FallIsOver(game)) {
            state.PauseTiming();
            benchgame::PutBallOnTop(game);
            ++falls;
            state.ResumeTiming();
        }
        over |= TiaoTiaoGameManager::IsGameOver;
    }
    if (over) state.SkipWithError("the ball hit a deadly piece: the scene went wrong");
    state.counters["falls"] = static_cast<double>(falls);
    state.counters["objects"] = static_cast<double>(kel::Physics::World().Bullet().getNumCollisionObjects());
    state.counters["best_writes"] = static_cast<double>(writes);
    content::SetPlayFeedback(true);
}

void BM_FallFloor(benchmark::State& state) { Floor(state, Scene::Fall); }
void BM_FallFrame(benchmark::State& state) { Game(state, Scene::Fall); }
// The same fall without the play feedback: what the effects cost is the difference.
void BM_FallFrameNoEffects(benchmark::State& state) { Game(state, Scene::Fall, {.feedback = false}); }
// The same fall with the preferences in memory: the difference is what the
// game's writes to its save file cost (a new best score on every ring passed).
void BM_FallFrameStoreInMemory(benchmark::State& state) { Game(state, Scene::Fall, {.storeInMemory = true}); }
// The same fall with its draw list: what gathering a frame's draws costs is the difference.
void BM_DrawnFallFrame(benchmark::State& state) { Game(state, Scene::Fall, {.drawList = true}); }
void BM_BounceFloor(benchmark::State& state) { Floor(state, Scene::Bounce); }
void BM_BounceFrame(benchmark::State& state) { Game(state, Scene::Bounce); }
void BM_TurnFloor(benchmark::State& state) { Floor(state, Scene::Turn); }
void BM_TurnFrame(benchmark::State& state) { Game(state, Scene::Turn); }

// Every benchmark here, registered by main.
struct Entry {
    const char* name;
    void (*run)(benchmark::State&);
};
constexpr Entry kBenchmarks[] = {
    {"BM_FallFloor", BM_FallFloor},     {"BM_FallFrame", BM_FallFrame},   {"BM_FallFrameNoEffects", BM_FallFrameNoEffects},
    {"BM_FallFrameStoreInMemory", BM_FallFrameStoreInMemory}, {"BM_DrawnFallFrame", BM_DrawnFallFrame},
    {"BM_BounceFloor", BM_BounceFloor}, {"BM_BounceFrame", BM_BounceFrame}, {"BM_TurnFloor", BM_TurnFloor},
    {"BM_TurnFrame", BM_TurnFrame},
};

}  // namespace

// --frames=N runs each benchmark for exactly N frames, so instruction counts
// under valgrind --tool=callgrind repeat from run to run: the difference of
// two runs (N and 2N frames) over N is one frame's cost, set-up left out.
int main(int argc, char** argv) {
    long long frames = 0;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with("--frames=")) frames = std::atoll(argv[i] + 9);
        else argv[kept++] = argv[i];
    }
    argc = kept;
    for (const Entry& e : kBenchmarks) {
        benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(e.name, e.run);
        if (frames > 0) b->Iterations(frames);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
