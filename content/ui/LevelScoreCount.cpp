/*
 * Adds up ring points during play and, once the panel is enabled, counts from 0 to that sum.
 * Update derives each figure from the panel's age through CountAt and stops once the sum is shown.
 */
#include "content/ui/LevelScoreCount.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Instance.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "src/data/Saturating.h"
#include "src/game/PlayEvents.h"
#include "src/game/TiaoSoundManager.h"

namespace content {

int LevelScoreCount::CountAt(int points, float seconds) {
    // For 100 points at 0.9 s, t is 0.5 and eased 0.875, so 87 shows. At t = 1 the exact points
    // are returned, free of float rounding.
    const float t = std::clamp((seconds - kDelaySeconds) / kCountSeconds, 0.0f, 1.0f);
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    return t >= 1 ? points : static_cast<int>(std::floor(static_cast<float>(points) * eased));
}

void LevelScoreCount::OnCreate() {
    // Subscribed for life (it leaves when destroyed): the panel sleeps until the level is done.
    PlayEvents::RingPassed.Add(this, [this](int worth) { points_ = SaturatingAdd(points_, worth); });
}

void LevelScoreCount::OnEnable() {
    age_ = 0;
    // Lets the very first step tick, however early it comes.
    lastTick_ = -kTickSeconds;
    ticks_ = 0;
    shown_ = -1;
    Show(0);
}

void LevelScoreCount::Update() {
    if (shown_ == points_) return;
    age_ += kel::Time::UnscaledDeltaTime();
    const int value = CountAt(points_, age_);
    if (value == shown_) return;
    Show(value);
    if (age_ - lastTick_ < kTickSeconds) return;
    lastTick_ = age_;
    ++ticks_;
    if (auto* sound = kel::InstanceOf<TiaoSoundManager>())
        sound->PlayTick(points_ > 0 ? static_cast<float>(value) / static_cast<float>(points_) : 1.0f);
}

void LevelScoreCount::Show(int value) {
    shown_ = value;
    if (number) number->text = std::to_string(value);
}

}  // namespace content
