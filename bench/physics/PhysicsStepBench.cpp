// One ball bouncing on a 16-ring tower of 14 hull pieces a ring, stepped at
// 60 Hz: first in a bare Bullet world (the floor), then through PhysicsWorld.
// Each ring is one object, a compound of its pieces, as the game's rings are
// static bodies. The Turning variants turn every ring by a degree each step,
// as a drag does.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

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

btVector3 Bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
// Bullet takes w last, while glm's own constructor takes it first, so the parts are passed by
// name.
btQuaternion Bt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

// ---------------------------------------------------------------- bare Bullet

class BareTower {
public:
    BareTower() {
        world_.setGravity(btVector3(0, -20, 0));
        // Bullet then refreshes bounds for active objects only, which spares the sleeping rings
        // but obliges Turn to refresh theirs.
        world_.setForceUpdateAllAabbs(false);
        // Passing false puts off the bounds update until the single recalcLocalAabb call after the
        // last point.
        for (glm::vec3 p : SectorPoints()) hull_.addPoint(Bt(p), false);
        hull_.recalcLocalAabb();
        hull_.setMargin(kel::ConvexHullCollider::kHullMargin);
        for (int r = 0; r < kRings; ++r) {
            Ring ring{std::make_unique<btCompoundShape>(), std::make_unique<btCollisionObject>(), RingStartTurn(r), r};
            for (int k : kPieces) {
                glm::quat laid = kel::QuatFromEuler({90, 0, 30.0f * static_cast<float>(k)});
                ring.shape->addChildShape(btTransform(Bt(laid)), &hull_);
            }
            ring.object->setCollisionShape(ring.shape.get());
            ring.object->setCollisionFlags(ring.object->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            ring.object->setWorldTransform(RingPose(ring));
            // A sleeping ring still collides, because Bullet tests a pair when either object is
            // active and the ball never deactivates.
            ring.object->forceActivationState(ISLAND_SLEEPING);
            // The mask leaves out the static group, so rings are never paired with each other.
            world_.addCollisionObject(ring.object.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            // Moving the Ring moves its pointers, not what they point to, so the addresses already
            // given to Bullet stay valid.
            rings_.push_back(std::move(ring));
        }
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &ballShape_);
        ballShape_.calculateLocalInertia(1, info.m_localInertia);
        ball_ = std::make_unique<btRigidBody>(info);
        ball_->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(BallStart())));
        // Only vertical motion is left free, matching lockPosition in EngineTower.
        ball_->setLinearFactor(btVector3(0, 1, 0));
        ball_->setRestitution(0);
        ball_->forceActivationState(DISABLE_DEACTIVATION);
        // Motion beyond 0.125 in one step gets a swept test; at bounce speed the ball covers 8 /
        // 60, about 0.133.
        ball_->setCcdMotionThreshold(0.5f * kBallRadius);
        ball_->setCcdSweptSphereRadius(0.9f * kBallRadius);
        world_.addRigidBody(ball_.get());
    }
    // The world holds raw pointers, and rings_ and ball_ are destroyed before world_, so
    // everything must be taken out here first.
    ~BareTower() {
        world_.removeRigidBody(ball_.get());
        for (Ring& r : rings_) world_.removeCollisionObject(r.object.get());
    }

    void Turn(float degrees) {
        for (Ring& r : rings_) {
            r.turn += degrees;
            r.object->setWorldTransform(RingPose(r));
            world_.updateSingleAabb(r.object.get());
        }
    }

    void Step() {
        // Zero substeps makes Bullet advance exactly once by the time given, with no accumulator
        // or interpolation.
        world_.stepSimulation(kDt, 0, kDt);
        // The contact can outlast the step that caused the bounce, so a ball already rising is
        // left alone.
        if (BallTouches() && ball_->getLinearVelocity().y() <= 0) ball_->setLinearVelocity(btVector3(0, kBounceSpeed, 0));
    }

    float BallHeight() const { return ball_->getWorldTransform().getOrigin().y(); }

private:
    struct Ring {
        std::unique_ptr<btCompoundShape> shape;  // its pieces, each laid in its place
        std::unique_ptr<btCollisionObject> object;
        float turn;
        int index;
    };

    static btTransform RingPose(const Ring& r) {
        glm::quat turn = glm::angleAxis(glm::radians(r.turn), glm::vec3(0, 1, 0));
        return btTransform(Bt(turn), btVector3(0, RingHeight(r.index), 0));
    }

    bool BallTouches() {
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            // Bullet orders the two bodies as it likes, so the ball may be either one.
            if (m->getBody0() != ball_.get() && m->getBody1() != ball_.get()) continue;
            // A manifold can hold points that are still apart, so its existence alone does not
            // count as a touch.
            for (int j = 0; j < m->getNumContacts(); ++j)
                if (m->getContactPoint(j).getDistance() <= kel::PhysicsWorld::kTouchDistance) return true;
        }
        return false;
    }

    // Declaration order matters: world_ takes pointers to the four objects above it, so they must
    // be built before it and destroyed after it.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    btConvexHullShape hull_;
    btSphereShape ballShape_{kBallRadius};
    std::unique_ptr<btRigidBody> ball_;
    std::vector<Ring> rings_;
};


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

template <class Tower>
void Run(benchmark::State& state, bool turning) {
    Tower tower;
    for (auto _ : state) {
        if (turning) tower.Turn(1);
        tower.Step();
    }
    // Reading the height gives the simulation a result that the compiler must keep.
    benchmark::DoNotOptimize(tower.BallHeight());
}

void BM_BareBulletStep(benchmark::State& state) { Run<BareTower>(state, false); }
void BM_EnginePhysicsStep(benchmark::State& state) { Run<EngineTower>(state, false); }
void BM_BareBulletStepTurning(benchmark::State& state) { Run<BareTower>(state, true); }
void BM_EnginePhysicsStepTurning(benchmark::State& state) { Run<EngineTower>(state, true); }

}  // namespace

BENCHMARK(BM_BareBulletStep);
BENCHMARK(BM_EnginePhysicsStep);
BENCHMARK(BM_BareBulletStepTurning);
BENCHMARK(BM_EnginePhysicsStepTurning);
