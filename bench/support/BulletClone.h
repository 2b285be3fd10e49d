#pragma once
// A bare Bullet world copied from another one: every collision object with
// the same shape, pose, flags, filter and activation state, every rigid body
// with the same mass, factors, velocity, gravity and sweep settings, the same
// gravity and solver settings. It is the floor the game's own frame is held
// against: what Bullet alone costs for exactly the game's colliders.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace benchgame {

class BulletClone {
public:
    explicit BulletClone(btDiscreteDynamicsWorld& source) {
        world_.setGravity(source.getGravity());
        world_.setForceUpdateAllAabbs(source.getForceUpdateAllAabbs());
        world_.getSolverInfo() = source.getSolverInfo();
        btCollisionObjectArray& objects = source.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) Copy(*objects[i]);
    }
    ~BulletClone() {
        for (auto& o : objects_) {
            if (auto* body = btRigidBody::upcast(o.get())) world_.removeRigidBody(body);
            else world_.removeCollisionObject(o.get());
        }
    }
    BulletClone(const BulletClone&) = delete;
    BulletClone& operator=(const BulletClone&) = delete;

    void Step(float dt) { world_.stepSimulation(dt, 0, dt); }

    // Turns every static object about the vertical axis, as a drag turns
    // every ring of the tower about its centre line.
    void TurnStatics(float degrees) {
        btQuaternion turn(btVector3(0, 1, 0), btRadians(degrees));
        btTransform about(turn);
        for (auto& o : objects_) {
            if (btRigidBody::upcast(o.get())) continue;
            o->setWorldTransform(about * o->getWorldTransform());
            world_.updateSingleAabb(o.get());
        }
    }

    // The first dynamic body (the ball).
    btRigidBody& Ball() { return *ball_; }

    // True when the ball's manifolds hold a point within `distance`.
    bool BallTouches(float distance) {
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            if (m->getBody0() != ball_ && m->getBody1() != ball_) continue;
            if (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse()) continue;
            for (int j = 0; j < m->getNumContacts(); ++j)
                if (m->getContactPoint(j).getDistance() <= distance) return true;
        }
        return false;
    }

    // The heights of the static triggers (the rings' scoring volumes), top first.
    std::vector<float> TriggerHeights() const {
        std::vector<float> heights;
        for (auto& o : objects_)
            if (!btRigidBody::upcast(o.get()) && !o->hasContactResponse())
                heights.push_back(o->getWorldTransform().getOrigin().y());
        std::sort(heights.begin(), heights.end(), std::greater<>());
        return heights;
    }

    int ObjectCount() const { return world_.getNumCollisionObjects(); }

private:
    void Copy(btCollisionObject& from) {
        btBroadphaseProxy* proxy = from.getBroadphaseHandle();
        int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
        int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
        if (auto* source = btRigidBody::upcast(&from)) {
            btScalar inverse = source->getInvMass();
            btScalar mass = inverse > 0 ? 1 / inverse : 0;
            btVector3 invInertia = source->getInvInertiaDiagLocal();
            btVector3 inertia(invInertia.x() > 0 ? 1 / invInertia.x() : 0, invInertia.y() > 0 ? 1 / invInertia.y() : 0,
                              invInertia.z() > 0 ? 1 / invInertia.z() : 0);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, source->getCollisionShape(), inertia);
            info.m_startWorldTransform = source->getWorldTransform();
            auto body = std::make_unique<btRigidBody>(info);
            body->setFlags(source->getFlags());
            body->setLinearFactor(source->getLinearFactor());
            body->setAngularFactor(source->getAngularFactor());
            body->setLinearVelocity(source->getLinearVelocity());
            body->setAngularVelocity(source->getAngularVelocity());
            body->setDamping(source->getLinearDamping(), source->getAngularDamping());
            body->setCcdMotionThreshold(source->getCcdMotionThreshold());
            body->setCcdSweptSphereRadius(source->getCcdSweptSphereRadius());
            CopySurface(from, *body);
            world_.addRigidBody(body.get(), group, mask);
            body->setGravity(source->getGravity());  // after adding: the world sets its own
            if (!ball_ && mass > 0) ball_ = body.get();
            objects_.push_back(std::move(body));
            return;
        }
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(from.getCollisionShape());
        object->setWorldTransform(from.getWorldTransform());
        CopySurface(from, *object);
        world_.addCollisionObject(object.get(), group, mask);
        objects_.push_back(std::move(object));
    }

    static void CopySurface(const btCollisionObject& from, btCollisionObject& to) {
        to.setCollisionFlags(from.getCollisionFlags());
        to.setFriction(from.getFriction());
        to.setRestitution(from.getRestitution());
        to.forceActivationState(from.getActivationState());
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    btRigidBody* ball_ = nullptr;
};

}  // namespace benchgame
