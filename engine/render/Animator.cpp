#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace kel {

AnimatorClip SquashAndStretchClip(glm::vec3 restScale, float amount, float duration) {
    AnimatorClip clip;
    clip.duration = duration;
    // With amount 0.25 at u = 0.25, height is 0.8125 and width about 1.109, so width × height ×
    // width stays 1.
    clip.apply = [restScale, amount](Transform& t, float u) {
        // Down first (squash), then up (stretch), dying out by u = 1.
        float height = 1 - amount * std::sin(glm::two_pi<float>() * u) * (1 - u);
        float width = 1 / std::sqrt(height);
        t.SetLocalScale(restScale * glm::vec3(width, height, width));
    };
    return clip;
}

Animator::Animator() { fired_.reserve(kFiredKept); }

void Animator::SetTrigger(const std::string& name) {
    // Dropping the oldest entry first keeps the list within the capacity reserved by the
    // constructor.
    if (fired_.size() == kFiredKept) fired_.erase(fired_.begin());
    fired_.push_back(name);
    ++counts_[name];
    pending_.insert(name);
    last_ = name;
    // A trigger without a clip is only recorded; whatever is playing carries on.
    if (clips.contains(name)) {
        playing_ = name;
        elapsed_ = 0;
    }
}

bool Animator::ConsumeTrigger(const std::string& name) { return pending_.erase(name) > 0; }

int Animator::TriggerCount(const std::string& name) const {
    auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

void Animator::Update() {
    if (playing_.empty()) return;
    auto it = clips.find(playing_);
    if (it == clips.end()) {  // the clip was taken out while playing
        playing_.clear();
        return;
    }
    // Called where it is kept, not from a copy: copying a clip's function can
    // allocate (a capture over 16 bytes) on every frame it plays. A clip may
    // set a trigger, which leaves `clips` as it is.
    const auto& apply = it->second.apply;
    float duration = it->second.duration;
    elapsed_ += unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    float t = duration > 0 ? std::min(elapsed_ / duration, 1.0f) : 1.0f;
    if (t >= 1) playing_.clear();
    if (apply) apply(target ? *target : GetTransform(), t);
}

}  // namespace kel
