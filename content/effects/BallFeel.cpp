#include "content/effects/BallFeel.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "content/effects/FallStretch.h"
#include "content/common/TowerMeasures.h"
#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/Instance.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "src/game/TBall.h"
#include "src/game/TMap.h"
#include "src/game/TiaoRoad.h"

namespace content {
namespace {

constexpr kel::Color kFire = kel::Hex(0xff7b25);
constexpr kel::Color kSpark = kel::Hex(0xff9f1c);  // saturated: reads on the pale poles too
constexpr float kSparkSize = 0.2f;  // world units across
constexpr float kShadowReach = 3.2f;  // above this height over the piece the shadow is gone

// A white disc whose alpha falls off softly from the middle; tinted by its renderer.
std::shared_ptr<kel::Sprite> SoftDisc() {
    static const std::shared_ptr<kel::Sprite> disc = [] {
        constexpr int kSize = 64;
        auto texture = std::make_shared<kel::Texture>("softdisc", kSize, kSize, kel::Color{1, 1, 1, 0});
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                float d = std::hypot((x + 0.5f) / kSize * 2 - 1, (y + 0.5f) / kSize * 2 - 1);
                float a = std::clamp(1 - d, 0.0f, 1.0f);
                texture->pixels[(static_cast<std::size_t>(y) * kSize + x) * 4 + 3] =
                    static_cast<std::uint8_t>(a * a * 255.0f + 0.5f);
            }
        texture->MarkChanged();
        auto sprite = kel::MakeSprite(texture, {0.5f, 0.5f}, "softdisc");
        sprite->pixelsPerUnit = kSize;  // one world unit across
        return sprite;
    }();
    return disc;
}

// Whether the ring has a piece in the sector that lies toward `world` (a
// deadly piece always lies on one).
bool PieceToward(const TiaoRoad& ring, glm::vec3 world) {
    glm::vec3 local = glm::inverse(ring.GetTransform().Rotation()) * (world - ring.GetTransform().Position());
    int k = static_cast<int>(std::lround(glm::degrees(std::atan2(local.z, local.x)) / 30.0f));
    k = ((k % TiaoRoad::itemCount) + TiaoRoad::itemCount) % TiaoRoad::itemCount;
    auto it = ring.Pieces().find(k);
    return it != ring.Pieces().end() && it->second;
}

}  // namespace

float ArmedBall::Heat(int ringsPassed) { return 1 + 0.22f * std::clamp(ringsPassed - 3, 0, 4); }

void ArmedBall::LateUpdate() {
    const float dt = kel::Time::DeltaTime();
    MoveSparks(dt);
    bool armed = ball && ball->IsFly && ball->ThrowCount >= 3;
    if (armed != armed_) {
        armed_ = armed;
        if (glow) glow->SetActive(armed);
        pulse_ = due_ = 0;
    }
    if (!armed_ || !glow) return;
    pulse_ += dt;
    const float heat = Heat(ball->ThrowCount);
    float s = heat * (1.15f + 0.15f * std::sin(pulse_ * 18));
    glow->transform.SetLocalScale({s, s, s});
    // 15 sparks a second at the third ring, more with each ring after.
    due_ += dt * 15 * heat * heat;
    for (; due_ >= 1; due_ -= 1) Strike(ball->GetTransform().Position());
}

void ArmedBall::Strike(glm::vec3 at) {
    kel::SpriteRenderer* spark = sparks[static_cast<std::size_t>(nextSpark_)];
    if (!spark) return;
    std::uniform_real_distribution<float> unit(-1, 1);
    const std::size_t i = static_cast<std::size_t>(nextSpark_);
    nextSpark_ = (nextSpark_ + 1) % kSparks;
    glm::vec3 jitter{unit(random_), unit(random_), unit(random_)};
    spark->GetTransform().SetPosition(at + jitter * (kBallRadius * 0.6f));
    sparkVelocity_[i] = jitter * 1.4f;
    sparkAge_[i] = 0;
    spark->GetTransform().SetLocalScale(glm::vec3(kSparkSize));
    spark->Object().SetActive(true);
}

void ArmedBall::MoveSparks(float dt) {
    for (std::size_t i = 0; i < sparks.size(); ++i) {
        kel::SpriteRenderer* spark = sparks[i];
        if (!spark || !spark->Object().ActiveSelf()) continue;
        sparkAge_[i] += dt;
        const float life = sparkAge_[i] / kSparkSeconds;
        if (life >= 1) {
            spark->Object().SetActive(false);
            continue;
        }
        kel::Transform& t = spark->GetTransform();
        t.SetPosition(t.Position() + sparkVelocity_[i] * dt);
        spark->color.a = 1 - life;
    }
}

int ArmedBall::SparksShown() const {
    int n = 0;
    for (kel::SpriteRenderer* spark : sparks) n += spark && spark->Object().ActiveSelf();
    return n;
}

void BlobShadow::LateUpdate() {
    TMap* map = kel::InstanceOf<TMap>();
    if (!ball || !shadow || !map || !map->MapRoot()) return;
    const glm::vec3 at = ball->GetTransform().Position();
    float surface = 0;
    onSurface_ = false;
    surface_ = 0;
    // Rings stand from the top down: the first one under the ball with a piece
    // there (the height, cached, is looked at before the component). Two rings
    // down are enough: rings stand 3.5 apart, the second is out of reach.
    int below = 0;
    for (auto& child : map->MapRoot()->Object().Children()) {
        if (child->IsDestroyed()) continue;
        float top = child->transform.Position().y + kPieceTop;
        if (top > at.y) continue;
        if (++below > 2) break;
        auto* ring = child->GetComponent<TiaoRoad>();
        if (ring && PieceToward(*ring, at)) {
            surface = surface_ = top;
            onSurface_ = true;
            break;
        }
    }
    float height = at.y - kBallRadius - surface;
    bool shown = onSurface_ && height < kShadowReach;
    if (shown != shadow->Object().ActiveSelf()) shadow->Object().SetActive(shown);
    if (!shown) return;
    float near = 1 - std::clamp(height / kShadowReach, 0.0f, 1.0f);
    shadow->color.a = 0.45f * near;
    float size = 0.55f + 0.25f * near;
    shadow->GetTransform().SetPosition({at.x, surface + 0.06f, at.z});
    // Seen from the tilted camera a disc on the piece looks this flat.
    shadow->GetTransform().SetLocalScale({size, size * 0.45f, size});
}

void AddBallFeel(TBall& ball) {
    kel::SceneObject& obj = ball.Object();
    auto* armed = obj.AddComponent<ArmedBall>();
    armed->ball = &ball;
    kel::SceneObject* glow = kel::CreateObject("ArmedGlow", &obj);
    auto* glowSprite = glow->AddComponent<kel::SpriteRenderer>();
    glowSprite->sprite = SoftDisc();
    glowSprite->color = {kFire.r, kFire.g, kFire.b, 0.85f};
    // A white-hot halo just round the ball inside the orange one.
    kel::SceneObject* core = kel::CreateObject("ArmedCore", glow);
    core->transform.SetLocalScale(glm::vec3(0.62f));
    auto* coreSprite = core->AddComponent<kel::SpriteRenderer>();
    coreSprite->sprite = SoftDisc();
    coreSprite->color = {1, 0.96f, 0.8f, 0.9f};
    for (kel::SpriteRenderer*& spark : armed->sparks) {
        kel::SceneObject* bit = kel::CreateObject("Spark");
        spark = bit->AddComponent<kel::SpriteRenderer>();
        spark->sprite = SoftDisc();
        spark->color = kSpark;
        bit->SetActive(false);
    }
    glow->SetActive(false);
    armed->glow = glow;

    auto* blob = obj.AddComponent<BlobShadow>();
    blob->ball = &ball;
    kel::SceneObject* shadow = kel::CreateObject("BallShadow");
    blob->shadow = shadow->AddComponent<kel::SpriteRenderer>();
    blob->shadow->sprite = SoftDisc();
    blob->shadow->color = {0, 0, 0, 0.45f};
    shadow->SetActive(false);

    obj.AddComponent<FallStretch>()->ball = &ball;
}

}  // namespace content
