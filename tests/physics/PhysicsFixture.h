#pragma once
// The shared World (a real engine stepped headless), with helpers to put balls
// and boxes in it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/HullPoints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/StaticBody.h"
#include "shared/World.h"

namespace kel::testing {
namespace {

// Table rows print as their name.
template <class Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

// Writes down every physics event its object receives.
struct Recorder : Behaviour {
    std::vector<Contact> contacts;
    std::vector<Collider*> triggers;
    std::vector<long long> contactFrames;
    void OnContactBegin(const Contact& c) override {
        contacts.push_back(c);
        contactFrames.push_back(Time::FrameCount());
    }
    void OnTriggerEnter(Collider& other) override { triggers.push_back(&other); }
};

class PhysicsTest : public ::testing::Test, public gametest::World {
public:
    enum class Order { ColliderFirst, BodyFirst, BodyAfterAStep };

protected:
    PhysicsTest() { world.SetGravity({0, -20, 0}); }

    SceneObject* Ball(glm::vec3 at, float radius = 0.25f, Order order = Order::ColliderFirst,
                      SceneObject* parent = nullptr) {
        SceneObject* ball = engine->CreateObject("Ball", parent);
        ball->transform.SetPosition(at);
        if (order == Order::BodyFirst) ball->AddComponent<Rigidbody>();
        ball->AddComponent<SphereCollider>()->radius = radius;
        if (order == Order::ColliderFirst) ball->AddComponent<Rigidbody>();
        if (order == Order::BodyAfterAStep) {
            runner->Step();  // a static collider for one step
            ball->AddComponent<Rigidbody>();
        }
        ball->AddComponent<Recorder>();
        return ball;
    }

    SceneObject* Box(glm::vec3 at, glm::vec3 size, bool trigger = false, SceneObject* parent = nullptr) {
        SceneObject* box = engine->CreateObject(trigger ? "Trigger" : "Box", parent);
        box->transform.SetPosition(at);
        auto* collider = box->AddComponent<BoxCollider>();
        collider->size = size;
        collider->isTrigger = trigger;
        box->AddComponent<Recorder>();
        return box;
    }

    // A ring piece: sector k laid the way a ring lays it, top face at its y.
    SceneObject* Sector(int k, SceneObject* parent = nullptr) {
        SceneObject* piece = engine->CreateObject("Piece", parent);
        piece->AddComponent<ConvexHullCollider>()->points = AnnularSectorPoints(0.5f, 2.0f, 0, 30, 0.25f);
        piece->transform.SetEulerAngles({90, 0, 30.0f * static_cast<float>(k)});
        piece->AddComponent<Recorder>();
        return piece;
    }
    // Over the middle of sector k of an unturned ring.
    static glm::vec3 OverSector(int k, float height) {
        float a = glm::radians(30.0f * static_cast<float>(k) + 15.0f);
        return {1.25f * std::cos(a), height, 1.25f * std::sin(a)};
    }

    static Recorder& Events(SceneObject* obj) { return *obj->GetComponent<Recorder>(); }
    static Rigidbody& Body(SceneObject* obj) { return *obj->GetComponent<Rigidbody>(); }
    static float Y(SceneObject* obj) { return obj->transform.Position().y; }

    PhysicsWorld& world = Physics::World();
};

}  // namespace kel::testing
