/*
 * Emits bursts of particles and moves, fades and removes them. Play only marks a burst as due; the
 * next Update emits it. Update simulates before it emits, so new particles keep age 0 and their
 * starting place until the following frame. Stop prevents further bursts, while particles already
 * out live on until they expire or Clear removes them.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace kel {

namespace {
// A random unit vector within `spread` radians of +Y.
glm::vec3 RandomDirection(float spread) {
    // Drawing the height y evenly, rather than the angle, spreads directions evenly over the cap.
    // A spread of 90 degrees gives y from 0 to 1.
    float cosMax = std::cos(std::clamp(spread, 0.0f, glm::pi<float>()));
    float y = Random::Range(cosMax, 1.0f);
    float ring = std::sqrt(std::max(0.0f, 1 - y * y));
    float around = Random::Range(0.0f, glm::two_pi<float>());
    return {ring * std::cos(around), y, ring * std::sin(around)};
}
}  // namespace

void ParticleSystem::Play() {
    playing_ = true;
    burstDue_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
    burstDue_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::OnCreate() { particles_.reserve(static_cast<std::size_t>(std::max(count, 0))); }

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::Update() {
    float dt = Time::DeltaTime();
    // Runs even when not playing, so the last burst can finish.
    Simulate(dt);
    if (!playing_) return;
    sinceBurst_ += dt;
    // A looping system repeats once per particle lifetime.
    if (loop && sinceBurst_ >= lifetime) burstDue_ = true;
    if (burstDue_) {
        Emit(count);
        burstDue_ = false;
        sinceBurst_ = 0;
        if (!loop) playing_ = false;
    }
}

void ParticleSystem::Emit(int n) {
    const Transform& t = GetTransform();
    glm::vec3 origin = t.Position();
    glm::quat facing = t.Rotation();
    float spread = glm::radians(spreadDegrees);
    particles_.reserve(particles_.size() + static_cast<std::size_t>(std::max(n, 0)));  // one growth a burst
    for (int i = 0; i < n; ++i) {
        Particle p;
        p.position = origin;
        // The cone opens around +Y, and the object's rotation turns it to the object's own up
        // direction.
        p.velocity = facing * RandomDirection(spread) * speed;
        p.lifetime = lifetime;
        p.size = size;
        p.start = p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    // With time halted nothing moves, ages or is removed.
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        // Alpha fades linearly: at age 0.5 of lifetime 2, 0.75 of the starting alpha is left. A
        // lifetime of 0 skips the division.
        float left = p.lifetime > 0 ? std::max(0.0f, 1 - p.age / p.lifetime) : 0.0f;
        p.color = p.start;
        p.color.a = p.start.a * left;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace kel
