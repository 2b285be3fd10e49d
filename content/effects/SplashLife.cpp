#include "content/effects/SplashLife.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace content {
namespace {

// Oldest first. Each splash takes itself out when it goes, with its ring or alone.
std::vector<SplashLife*>& Splashes() {
    static std::vector<SplashLife*> splashes;
    return splashes;
}

// Faded out and inactive, still under the piece they lay on (and destroyed
// with its ring), waiting for a bounce.
std::vector<SplashLife*>& SetAsides() {
    static std::vector<SplashLife*> setAside;
    return setAside;
}

}  // namespace

std::size_t SplashLife::Live() { return Splashes().size(); }

kel::SceneObject* SplashLife::TakeSetAside() {
    auto& waiting = SetAsides();
    if (waiting.empty()) return nullptr;
    SplashLife* splash = waiting.back();
    waiting.pop_back();
    splash->Arrive();
    return &splash->Object();
}

void SplashLife::SetAsideAhead(const kel::TemplateRef& splash, kel::SceneObject& holder, std::size_t count) {
    if (!splash) return;
    // All made before any is set aside: the template would hand a waiting one back.
    std::vector<kel::SceneObject*> made;
    made.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        if (kel::SceneObject* copy = kel::Instantiate(splash, &holder)) made.push_back(copy);
    for (kel::SceneObject* copy : made)
        if (auto* life = copy->GetComponent<SplashLife>()) {
            life->size_ = life->GetTransform().LocalScale();
            life->SetAside();
        }
}

void SplashPool::OnCreate() { SplashLife::SetAsideAhead(splash, Object(), kAhead); }

void SplashLife::OnCreate() { Arrive(); }

void SplashLife::Arrive() {
    fading_ = false;
    faded_ = 0;
    auto& all = Splashes();
    all.push_back(this);
    std::size_t standing = std::count_if(all.begin(), all.end(), [](SplashLife* s) { return !s->fading_; });
    for (SplashLife* s : all) {
        if (standing <= kKept) break;
        if (s->fading_) continue;
        s->fading_ = true;
        s->size_ = s->GetTransform().LocalScale();
        --standing;
    }
}

void SplashLife::OnDestroy() {
    std::erase(Splashes(), this);
    std::erase(SetAsides(), this);
}

void SplashLife::SetAside() {
    GetTransform().SetLocalScale(size_);
    std::erase(Splashes(), this);
    SetAsides().push_back(this);
    Object().SetActive(false);
}

void SplashLife::Update() {
    if (!fading_) return;
    faded_ += kel::Time::DeltaTime();
    float left = 1 - faded_ / kFadeSeconds;
    if (left <= 0) {
        SetAside();
        return;
    }
    GetTransform().SetLocalScale(size_ * left);
}

}  // namespace content
