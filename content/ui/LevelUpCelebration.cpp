#include "content/ui/LevelUpCelebration.h"

#include <algorithm>

#include "content/common/Comfort.h"
#include "content/ui/UiParts.h"
#include "engine/core/Color.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace content {
namespace {

constexpr kel::Color kColours[] = {kel::Hex(0xffd166), kel::Hex(0xef476f), kel::Hex(0x06d6a0), kel::Hex(0x118ab2),
                                   kel::Hex(0xffffff)};
constexpr float kGravity = 700;  // canvas units per second squared

// 0 → 1 with a small overshoot at the end.
float EaseOutBack(float t) {
    constexpr float c = 1.7f;
    float u = t - 1;
    return 1 + (c + 1) * u * u * u + c * u * u;
}

}  // namespace

void LevelUpCelebration::OnCreate() {
    for (int i = 0; i < kConfetti; ++i) {
        kel::SceneObject* bit = ui::Place(&Object(), "Confetti", {0.5f, 1}, {0, 0}, {14, 22});
        bits_[i].image = ui::Paint(bit, kColours[i % std::size(kColours)], false);
    }
}

void LevelUpCelebration::OnEnable() {
    age_ = 0;
    if (fullBar) fullBar->SetActive(true);
    std::uniform_real_distribution<float> unit(-1, 1);
    bool full = !comfort::ReducedMotion();
    float spread = full ? 1 : 0.3f;
    for (std::size_t i = 0; i < bits_.size(); ++i) {
        Bit& b = bits_[i];
        b.start = {unit(random_) * 300 * spread, 20 + 40 * unit(random_)};
        b.velocity = {unit(random_) * 160 * spread, (-120 + 80 * unit(random_)) * spread};
        b.image->Object().SetActive(full || i < kSmallConfetti);
    }
    for (kel::SceneObject* obj : easeIn) obj->transform.SetLocalScale({0.6f, 0.6f, 1});
}

void LevelUpCelebration::Update() {
    if (age_ >= kFallSeconds) return;
    age_ += kel::Time::UnscaledDeltaTime();
    bool done = age_ >= kFallSeconds;
    for (Bit& b : bits_) {
        if (!b.image->Object().ActiveSelf()) continue;
        kel::Transform& t = b.image->GetTransform();
        if (done) {
            b.image->Object().SetActive(false);
            continue;
        }
        glm::vec2 p = b.start + b.velocity * age_ + glm::vec2(0, -0.5f * kGravity * age_ * age_);
        t.SetLocalPosition({p.x, p.y, 0});
        b.image->color.a = std::clamp(2 * (1 - age_ / kFallSeconds), 0.0f, 1.0f);
    }
    float s = age_ >= kEaseSeconds ? 1 : 0.6f + 0.4f * EaseOutBack(age_ / kEaseSeconds);
    for (kel::SceneObject* obj : easeIn) obj->transform.SetLocalScale({s, s, 1});
}

}  // namespace content
