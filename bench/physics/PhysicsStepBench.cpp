// One ball bouncing on a 16-ring tower of 14 hull pieces a ring, stepped at
// 60 Hz: through PhysicsWorld, and in a bare Bullet world copied from the
// engine's own once it placed everything (the floor: the same shapes, poses,
// flags and settings, so what the ratio shows is what the engine adds).
// Each ring is one object, a compound of its pieces, as the game's rings are
// static bodies. The Turning variants turn every ring by a degree each step,
// as a drag does.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "bench/support/BulletClone.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/HullPoints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/StaticBody.h"
#include "shared/World.h"

namespace {

// Steps the same ball and tower through raw Bullet and through the engine's physics, so the two
// times can be compared. Run builds either tower before timing and needs just Turn, Step and
// BallHeight from it. The sizes, piece list, sector points and start poses are shared, so changing
// one alters both towers alike. In both, touching a ring gives the ball its upward speed again,
// which keeps it bouncing.
constexpr int kRings = 16;
constexpr float kRingSpacing = 3.5f;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kBallRadius = 0.25f;
constexpr float kBounceSpeed = 8.0f;

// Ring positions holding a piece: 11 of 12 (position 0 is the gap), plus 3 deadly copies.
const std::vector<int> kPieces = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 3, 6, 9};

const std::vector<glm::vec3>& SectorPoints() {
    static const std::vector<glm::vec3> points = kel::AnnularSectorPoints(0.5f, 2.0f, 0, 30, 0.25f);
    return points;
}

float RingHeight(int ring) { return -kRingSpacing * static_cast<float>(ring); }
// 37 degrees is more than one 30-degree position, so the gaps of neighbouring rings do not line
// up: ring 1 starts at 37, ring 2 at 74.
float RingStartTurn(int ring) { return 37.0f * static_cast<float>(ring); }
// 0.7071 is the sine and cosine of 45 degrees, so the ball stands 1.25 from the axis, midway
// between the radii 0.5 and 2.0.
glm::vec3 BallStart() { return {1.25f * 0.7071f, 1.0f, 1.25f * 0.7071f}; }  // over piece 1 of the top ring

// ---------------------------------------------------------------- engine

struct Bounce : kel::Behaviour {
    void OnContactBegin(const kel::Contact&) override { GetComponent<kel::Rigidbody>()->SetVelocity({0, kBounceSpeed, 0}); }
};

// The same tower through the engine, on the shared World; its Step is the
// physics step alone, not a frame.
class EngineTower : private gametest::World {
public:
    EngineTower() {
        world_.SetGravity({0, -20, 0});
        for (int r = 0; r < kRings; ++r) {
            kel::SceneObject* ring = engine->CreateObject("Ring");
            ring->AddComponent<kel::StaticBody>();
            ring->transform.SetPosition({0, RingHeight(r), 0});
            ring->transform.SetEulerAngles({0, RingStartTurn(r), 0});
            for (int k : kPieces) {
                // Each piece is a child with its own collider under the ring's one StaticBody, the
                // counterpart of the compound shape in BareTower.
                kel::SceneObject* piece = engine->CreateObject("Piece", ring);
                piece->AddComponent<kel::ConvexHullCollider>()->points = SectorPoints();
                piece->transform.SetEulerAngles({90, 0, 30.0f * static_cast<float>(k)});
            }
            rings_.push_back(ring);
        }
        ball_ = engine->CreateObject("Ball");
        ball_->transform.SetPosition(BallStart());
        ball_->AddComponent<kel::SphereCollider>()->radius = kBallRadius;
        auto* body = ball_->AddComponent<kel::Rigidbody>();
        body->lockPosition = {true, false, true};
        body->sleepEnabled = false;
        ball_->AddComponent<Bounce>();
    }

    void Turn(float degrees) {
        // The turn is added to the ring's current rotation, whereas BareTower keeps a total angle
        // and rebuilds the pose from it.
        for (kel::SceneObject* ring : rings_)
            ring->transform.SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * ring->transform.Rotation());
    }

    void Step() { world_.FixedStep(kDt); }
    float BallHeight() const { return ball_->transform.Position().y; }

private:
    // The base class is constructed before the members, so gametest::World is already set up when
    // this reference is bound.
    kel::PhysicsWorld& world_ = kel::Physics::World();
    std::vector<kel::SceneObject*> rings_;
    kel::SceneObject* ball_ = nullptr;
};

// ---------------------------------------------------------------- runs

void RunEngine(benchmark::State& state, bool turning) {
    EngineTower tower;
    for (auto _ : state) {
        if (turning) tower.Turn(1);
        tower.Step();
    }
    benchmark::DoNotOptimize(tower.BallHeight());
}

// The engine's tower placed by one step, then copied: the copy bounces its
// ball as the engine's contact-begin does.
void RunBare(benchmark::State& state, bool turning) {
    EngineTower tower;
    tower.Step();
    benchgame::BulletClone bare(kel::Physics::World().Bullet());
    btRigidBody& ball = bare.Ball();
    bool touched = false;
    for (auto _ : state) {
        if (turning) bare.TurnStatics(1);
        bare.Step(kDt);
        bool touches = bare.BallTouches(kel::PhysicsWorld::kTouchDistance);
        if (touches && !touched) ball.setLinearVelocity(btVector3(0, kBounceSpeed, 0));
        touched = touches;
    }
    benchmark::DoNotOptimize(ball.getWorldTransform().getOrigin().y());
    state.counters["objects"] = static_cast<double>(bare.ObjectCount());
}

void BM_BareBulletStep(benchmark::State& state) { RunBare(state, false); }
void BM_EnginePhysicsStep(benchmark::State& state) { RunEngine(state, false); }
void BM_BareBulletStepTurning(benchmark::State& state) { RunBare(state, true); }
void BM_EnginePhysicsStepTurning(benchmark::State& state) { RunEngine(state, true); }

}  // namespace

BENCHMARK(BM_BareBulletStep);
BENCHMARK(BM_EnginePhysicsStep);
BENCHMARK(BM_BareBulletStepTurning);
BENCHMARK(BM_EnginePhysicsStepTurning);
