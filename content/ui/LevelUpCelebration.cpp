/*
 * Plays the level complete show from one clock, age_, which OnEnable sets back to zero. OnCreate
 * makes the confetti once and must have run before OnEnable, which gives the pooled bits new paths
 * and resets scales and ripple. Update then moves the confetti and eases the pieces in until the
 * fall is over, while Invite takes over the button and its ripple after a pause.
 */
#include "content/ui/LevelUpCelebration.h"

#include <algorithm>
#include <cmath>

#include "content/common/Comfort.h"
#include "content/ui/UiParts.h"
#include "engine/core/Color.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace content {
namespace {

constexpr kel::Color kColours[] = {kel::Hex(0xffd166), kel::Hex(0xef476f), kel::Hex(0x06d6a0), kel::Hex(0x118ab2),
                                   kel::Hex(0xffffff)};
constexpr float kGravity = 900;  // canvas units per second squared
constexpr float kFallbackHeight = 1280;  // canvas units, before the first layout

// 0 → 1 with a small overshoot at the end.
float EaseOutBack(float t) {
    constexpr float c = 1.7f;
    float u = t - 1;
    return 1 + (c + 1) * u * u * u + c * u * u;
}

}  // namespace

void LevelUpCelebration::OnCreate() {
    for (int i = 0; i < kConfetti; ++i) {
        kel::SceneObject* bit = ui::Place(&Object(), "Confetti", {0.5f, 0}, {0, 0}, {14, 22});
        bits_[i].image = ui::Paint(bit, kColours[i % std::size(kColours)], false);
    }
}

void LevelUpCelebration::OnEnable() {
    age_ = 0;
    if (fullBar) fullBar->SetActive(true);
    std::uniform_real_distribution<float> unit(-1, 1);
    bool full = !comfort::ReducedMotion();
    glm::vec2 screen{720, kFallbackHeight};
    // Before the first layout the canvas height is still 0, and the launch speeds need a real
    // size.
    if (kel::RectTransform* rect = kel::RectOf(Object()); rect && rect->CanvasRect().height > 0)
        screen = {rect->CanvasRect().width, rect->CanvasRect().height};
    for (std::size_t i = 0; i < bits_.size(); ++i) {
        Bit& b = bits_[i];
        if (full) {
            // Half from each bottom corner, up and inward: the highest reach the
            // top fifth of the screen, the widest cross the middle.
            const float side = i % 2 ? 1.0f : -1.0f;
            // Between 45% and 80% of the screen's height. The upward speed follows from it as
            // sqrt(2 * gravity * reach): on a 1280 screen the highest reach is 1024, which takes
            // about 1358 units a second and peaks after 1.5 seconds.
            const float reach = screen.y * (0.45f + 0.35f * (unit(random_) + 1) / 2);
            b.start = {side * screen.x * 0.5f, -20};
            b.velocity = {-side * screen.x * (0.25f + 0.2f * (unit(random_) + 1)), std::sqrt(2 * kGravity * reach)};
        } else {
            b.start = {unit(random_) * 90, screen.y * 0.62f + 12 * unit(random_)};
            b.velocity = {unit(random_) * 50, -36 + 24 * unit(random_)};
        }
        b.spin = 360 * unit(random_) * (full ? 1.5f : 0.2f);
        b.image->Object().SetActive(full || i < kSmallConfetti);
    }
    for (kel::SceneObject* obj : easeIn) obj->transform.SetLocalScale({0.6f, 0.6f, 1});
    if (invite) invite->transform.SetLocalScale({1, 1, 1});
    if (ripple) ripple->color.a = 0;
}

void LevelUpCelebration::Update() {
    age_ += kel::Time::UnscaledDeltaTime();
    // Tests the age before this frame, so MoveConfetti runs once more after the time is up. Going
    // from 2.39 to 2.41 still calls it, and that last call hides the bits.
    if (age_ - kel::Time::UnscaledDeltaTime() < kFallSeconds) MoveConfetti();
    Invite();
}

void LevelUpCelebration::MoveConfetti() {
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
        t.SetLocalEulerAngles({0, 0, b.spin * age_});
        // Opaque for the first half of the fall, then fading evenly: at 1.8 of 2.4 seconds alpha
        // is 0.5.
        b.image->color.a = std::clamp(2 * (1 - age_ / kFallSeconds), 0.0f, 1.0f);
    }
    // Starts at 0.6, swells to about 1.04 and settles at exactly 1, even when a long frame skips
    // the end of the ease.
    float s = age_ >= kEaseSeconds ? 1 : 0.6f + 0.4f * EaseOutBack(age_ / kEaseSeconds);
    for (kel::SceneObject* obj : easeIn) obj->transform.SetLocalScale({s, s, 1});
}

// A moment after it is in and still not pressed, the button breathes once a
// second and a ripple leaves it, until it is pressed.
void LevelUpCelebration::Invite() {
    if (age_ <= kInviteAfter || comfort::ReducedMotion()) return;
    const float since = age_ - kInviteAfter;
    if (invite) {
        float breath = 1 + 0.05f * std::sin(6.2832f * since);
        invite->transform.SetLocalScale({breath, breath, 1});
    }
    if (ripple) {
        const float phase = std::fmod(since, kRippleSeconds) / kRippleSeconds;
        // An even margin all round, growing to 22 units.
        glm::vec2 size{340, 110};
        if (kel::RectTransform* rect = kel::RectOf(ripple->Object())) size = rect->SizeDelta();
        // Divides by the size so both axes grow by the same units: at phase 0.5 a 340 by 110
        // outline becomes 362 by 132. The floor of 1 prevents a division by zero.
        const glm::vec2 grow = 1.0f + 44 * phase / glm::max(size, glm::vec2(1));
        ripple->GetTransform().SetLocalScale({grow.x, grow.y, 1});
        ripple->color.a = 0.5f * (1 - phase) * (1 - phase);
    }
}

}  // namespace content
