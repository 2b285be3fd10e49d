/*
 * Turns a smash or a level-up into flying copies of ring pieces. Both events reach Break, which
 * wakes this object, fills shards from the pool in turn and starts the flash and the camera shake.
 * Update then moves, spins and shrinks the shards, and puts the object back to sleep once none
 * flies and the flash is off.
 */
#include "content/effects/Shatter.h"

#include <algorithm>

#include "content/effects/CameraShake.h"
#include "content/effects/FeelSwitches.h"
#include "content/generators/Meshes.h"
#include "engine/core/Engine.h"
#include "engine/core/Instance.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "src/game/GameEvents.h"
#include "src/game/PlayEvents.h"
#include "src/game/RoadType.h"
#include "src/game/TMap.h"
#include "src/game/TiaoRoad.h"

namespace content {
namespace {

constexpr float kFlashSeconds = 0.15f;
constexpr float kFlashAlpha = 0.45f;
constexpr float kGravity = 20;

}  // namespace

void Shatter::OnCreate() {
    for (int i = 0; i < kShards; ++i) {
        kel::SceneObject* obj = kel::CreateObject("Shard", &Object());
        shards_[i].object = obj;
        shards_[i].renderer = obj->AddComponent<kel::MeshRenderer>();
        obj->SetActive(false);
    }
    // Subscribed for life (it leaves when destroyed); asleep, inactive, until a smash.
    PlayEvents::Smashing.Add(this, [this](TiaoRoad& ring) { Break(ring); });
    GameEvents::LeveledUp.Add(this, [this] { BurstLastRing(); });
    Object().SetActive(false);
}


int Shatter::Flying() const {
    return static_cast<int>(std::count_if(shards_.begin(), shards_.end(), [](const Shard& s) { return s.flying; }));
}

void Shatter::BurstLastRing() {
    TMap* map = kel::InstanceOf<TMap>();
    if (!map || !map->MapRoot()) return;
    for (auto& child : map->MapRoot()->Object().Children())
        if (auto* ring = child->GetComponent<TiaoRoad>(); ring && ring->roadType == RoadType::End) {
            // Power scales the whole launch velocity: an outward speed of 5 becomes 7.
            Break(*ring, 1.4f);
            return;
        }
}

void Shatter::Break(TiaoRoad& ring, float power) {
    Object().SetActive(true);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (auto& child : ring.Object().Children()) {
        auto* source = child->GetComponent<kel::MeshRenderer>();
        if (!source || !source->mesh) continue;
        Shard& s = shards_[next_];
        // The pool is used in a circle, so after shard 15 comes 0 again; a seventeenth piece takes
        // over the oldest shard, even one still flying.
        next_ = (next_ + 1) % kShards;
        // In the air a shard turns over: drawn closed, underside and all.
        s.renderer->mesh = SolidOf(source->mesh);
        s.renderer->material = source->material;
        kel::Transform& t = s.object->transform;
        t.SetPosition(child->transform.Position());
        t.SetRotation(child->transform.Rotation());
        // The shard's last flight left it shrunk.
        t.SetLocalScale({1, 1, 1});
        // Outward along the piece's own sector, a little up, each a little apart.
        glm::vec3 out = child->transform.Rotation() * glm::vec3(1, 0, 0);
        out.y = 0;
        // A piece whose own x axis points straight up or down has no level direction left, and
        // normalizing a zero vector would give NaN; such a piece flies along x.
        out = glm::length(out) > 1e-4f ? glm::normalize(out) : glm::vec3(1, 0, 0);
        s.velocity = (out * (5.0f + 1.5f * unit(random_)) + glm::vec3(0, 3.0f + 1.5f * unit(random_), 0)) * power;
        // The fixed 1 in y keeps the axis from ever having zero length.
        s.spinAxis = glm::normalize(glm::vec3(unit(random_), 1.0f, unit(random_)));
        s.age = 0;
        s.flying = true;
        s.object->SetActive(true);
    }
    flashLeft_ = kFlashSeconds;
    if (flash && Feel().flashes) {
        flash->color.a = kFlashAlpha;
        flash->Object().SetActive(true);
    }
    if (CameraShake* shake = kel::InstanceOf<CameraShake>()) shake->Shake(0.12f, 0.25f);
}

void Shatter::Update() {
    const float dt = kel::Time::DeltaTime();
    for (Shard& s : shards_) {
        if (!s.flying) continue;
        s.age += dt;
        if (s.age >= kSeconds) {
            s.flying = false;
            s.object->SetActive(false);
            continue;
        }
        s.velocity.y -= kGravity * dt;
        kel::Transform& t = s.object->transform;
        glm::vec3 p = t.Position() + s.velocity * dt;
        t.SetPosition(p);
        t.RotateAround(p, s.spinAxis, 540.0f * dt);
        // Shrinks evenly with age: three quarters of the size after 0.1 s, half after 0.2 s.
        t.SetLocalScale(glm::vec3(1.0f - s.age / kSeconds));
    }
    // Off while clear: a full-screen blended quad costs a software renderer dearly.
    if (flash && flash->Object().ActiveSelf()) {
        // Unscaled time lets the flash fade out even while the game clock is slowed or stopped;
        // the shards above follow the game clock.
        flashLeft_ = std::max(0.0f, flashLeft_ - kel::Time::UnscaledDeltaTime());
        flash->color.a = kFlashAlpha * flashLeft_ / kFlashSeconds;
        if (flashLeft_ <= 0) flash->Object().SetActive(false);
    }
    // The shards and the flash run on different clocks, so either may end last; sleeping before
    // both are done would leave the other frozen on screen.
    if (Flying() == 0 && !(flash && flash->Object().ActiveSelf())) Object().SetActive(false);
}

}  // namespace content
