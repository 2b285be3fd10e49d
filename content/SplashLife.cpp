/*
 * Keeps at most kKept bounce splashes at full size through one shared list: creating a splash
 * appends it and starts the oldest surplus ones fading, Update shrinks those, and destruction
 * takes them off the list.
 */
#include "content/SplashLife.h"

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

}  // namespace

std::size_t SplashLife::Live() { return Splashes().size(); }

void SplashLife::OnCreate() {
    auto& all = Splashes();
    all.push_back(this);
    // Fading splashes do not count: with six standing, a seventh makes 7, so one starts to fade.
    std::size_t standing = std::count_if(all.begin(), all.end(), [](SplashLife* s) { return !s->fading_; });
    for (SplashLife* s : all) {
        if (standing <= kKept) break;
        if (s->fading_) continue;
        s->fading_ = true;
        s->size_ = s->GetTransform().LocalScale();
        --standing;
    }
}

void SplashLife::OnDestroy() { std::erase(Splashes(), this); }

void SplashLife::Update() {
    if (!fading_) return;
    faded_ += kel::Time::DeltaTime();
    float left = 1 - faded_ / kFadeSeconds;
    if (left <= 0) {
        kel::Destroy(&Object());
        return;
    }
    // Scaled from the size saved when the fade began, so 0.1 s into the 0.4 s it stands at 0.75.
    GetTransform().SetLocalScale(size_ * left);
}

}  // namespace content
