// The headless particle simulation the renderer draws.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "shared/World.h"

namespace kel {
namespace {

// Follows bursts of particles from launch to death by stepping the world and reading the particle
// list. The first step releases a burst at the object's position, and later steps move, fade and
// remove it on scaled time. Settings changed before that first step therefore still shape the
// burst.
class ParticleTest : public ::testing::Test, public gametest::World {
protected:
    ParticleTest() {
        // Launch directions are random, so a fixed seed gives each run the same ones.
        Random::Seed(7);
        SceneObject* obj = CreateObject("splash");
        obj->transform.SetPosition({1, 2, 3});
        fx = obj->AddComponent<ParticleSystem>();
        fx->count = 6;
        fx->lifetime = 0.5f;
        fx->speed = 2;
        fx->spreadDegrees = 30;
        fx->startColor = {0.2f, 0.4f, 0.6f, 1};
    }
    ParticleSystem* fx;
};

TEST_F(ParticleTest, BurstFliesOutWithinTheSpreadAndDies) {
    runner->Step();
    ASSERT_EQ(fx->Particles().size(), 6u);
    for (const Particle& p : fx->Particles()) {
        EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
        EXPECT_NEAR(glm::length(p.velocity), 2, 1e-4f);
        EXPECT_GE(p.velocity.y / 2, std::cos(glm::radians(30.0f)) - 1e-4f);  // within 30 degrees of up
        EXPECT_EQ(p.color, fx->startColor);
    }
    runner->Step(15);  // a quarter second
    for (const Particle& p : fx->Particles()) {
        // Speed 2 for 0.25 seconds covers 0.5 in a straight line. Half of the 0.5 second lifetime
        // is gone, so alpha has dropped from 1 to 0.5.
        EXPECT_NEAR(glm::distance(p.position, glm::vec3(1, 2, 3)), 0.5f, 1e-3f);
        EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
        EXPECT_EQ(p.color.r, 0.2f);
    }
    // Makes 31 steps since the burst, one more than the lifetime needs.
    runner->Step(16);
    EXPECT_TRUE(fx->Particles().empty());
    EXPECT_FALSE(fx->IsAlive());  // one burst only
}

TEST_F(ParticleTest, TimeScaleZeroFreezesThem) {
    runner->Step(2);
    // A copy, so later steps can't change it. The second step has already aged the particles.
    auto before = fx->Particles();
    Time::SetTimeScale(0);
    runner->Step(120);
    ASSERT_EQ(fx->Particles().size(), before.size());
    EXPECT_EQ(fx->Particles()[0].position, before[0].position);
    EXPECT_EQ(fx->Particles()[0].age, before[0].age);
}

TEST_F(ParticleTest, LoopKeepsBurstingAndShowingAgainReplays) {
    fx->loop = true;
    runner->Step(1 + 60);  // two seconds more: a burst every half second
    EXPECT_TRUE(fx->IsPlaying());
    // The first burst is dead by now, so these particles come from a later one.
    EXPECT_FALSE(fx->Particles().empty());
    fx->Stop();
    runner->Step(31);
    EXPECT_FALSE(fx->IsAlive());

    fx->loop = false;
    // With loop off, hiding and showing must restart the stopped effect with exactly one burst.
    fx->Object().SetActive(false);
    fx->Object().SetActive(true);
    runner->Step();
    EXPECT_EQ(fx->Particles().size(), 6u);
}

}  // namespace
}  // namespace kel
