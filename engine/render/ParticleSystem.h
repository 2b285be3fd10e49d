#pragma once
// A small burst emitter, simulated on the CPU so it behaves the same headless.
//
// When enabled (with playOnEnable) or on Play(), the next Update emits `count`
// particles at the object's world position, flying out in random directions
// within `spreadDegrees` of the object's up axis at `speed`, pulled down by
// `gravity`. Each lives `lifetime` scaled seconds (time scale 0 freezes them)
// and fades out. With `loop` a new burst follows every `lifetime` seconds.
// The renderer draws Particles() as blended quads in world space.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace kel {

struct Particle {
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    float age = 0;       // seconds since emission
    float lifetime = 1;  // seconds it lives
    float size = 0.1f;   // world units
    Color start;         // startColor when it was emitted
    Color color;         // start, its alpha fading to 0 over its life
};

class ParticleSystem : public Behaviour {
public:
    Color startColor{1, 1, 1, 1};
    int count = 12;              // particles per burst
    float lifetime = 0.5f;       // seconds
    float speed = 2;             // world units per second
    float size = 0.1f;           // world units
    float spreadDegrees = 180;   // 0: straight up, 180: every direction
    float gravity = 0;           // world units per second squared, downwards
    bool loop = false;
    bool playOnEnable = true;

    void Play();   // a fresh burst on the next Update
    void Stop();   // no more bursts; live particles finish their life
    void Clear();  // removes every live particle
    bool IsPlaying() const { return playing_; }
    // True while particles live or a burst is due.
    bool IsAlive() const { return playing_ || !particles_.empty(); }

    const std::vector<Particle>& Particles() const { return particles_; }

protected:
    void OnCreate() override;  // room for one burst, made with the object
    void OnEnable() override;
    void Update() override;

private:
    void Emit(int n);
    void Simulate(float dt);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool burstDue_ = false;
    float sinceBurst_ = 0;
};

}  // namespace kel
