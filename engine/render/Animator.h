#pragma once
// Animation by named triggers.
//
// SetTrigger(name) records the trigger (FiredTriggers keeps the last
// kFiredKept, TriggerCount counts them all, LastTrigger) and marks it pending
// until ConsumeTrigger(name) takes it. If `clips` holds a clip of
// that name, the clip (re)starts at once: from the next Update on, every frame
// calls clip.apply(target, t) with t = elapsed / duration in [0, 1], the last
// call with exactly t = 1. Time is scaled unless `unscaledTime` is set.
// A clip's apply must not change `clips` (it runs from there).
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace kel {

struct AnimatorClip {
    float duration = 0.3f;  // seconds; 0 applies t = 1 on the next Update
    std::function<void(Transform&, float t)> apply;
};

// Squash on landing, then stretch back to `restScale` (volume kept roughly
// constant); `amount` is the largest relative squash of the height.
AnimatorClip SquashAndStretchClip(glm::vec3 restScale, float amount = 0.25f, float duration = 0.3f);

class Animator : public Behaviour {
public:
    std::unordered_map<std::string, AnimatorClip> clips;
    // The animated transform: this object or one of its descendants (they die
    // together, so the pointer never outlives it). None: the own transform.
    Transform* target = nullptr;
    bool unscaledTime = false;

    void SetTrigger(const std::string& name);
    // True (and clears it) when the trigger was set since it was last consumed.
    bool ConsumeTrigger(const std::string& name);
    bool IsTriggerPending(const std::string& name) const { return pending_.contains(name); }
    const std::string& LastTrigger() const { return last_; }
    // The most recent triggers, oldest first: a ball that bounces all game
    // long must not grow the list without end.
    static constexpr std::size_t kFiredKept = 64;
    const std::vector<std::string>& FiredTriggers() const { return fired_; }
    int TriggerCount(const std::string& name) const;

    Animator();

    bool IsPlaying() const { return !playing_.empty(); }
    const std::string& PlayingClip() const { return playing_; }  // empty when idle

protected:
    void Update() override;

private:
    std::vector<std::string> fired_;
    std::unordered_map<std::string, int> counts_;
    std::unordered_set<std::string> pending_;
    std::string last_;
    std::string playing_;
    float elapsed_ = 0;
};

}  // namespace kel
