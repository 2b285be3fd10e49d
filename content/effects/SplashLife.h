#pragma once
// How long a bounce splash stays: only the newest few are kept; when another
// lands, the oldest shrinks away and is set aside, inactive, for the next
// bounce to use again, so an hour of bouncing costs what a minute does and a
// bounce makes nothing new. Put on every splash copy (LayTheSplashFlat does).
#include <cstddef>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Resources.h"

namespace kel {
class SceneObject;
}

namespace content {

class SplashLife final : public kel::Behaviour {
public:
    static constexpr std::size_t kKept = 6;   // splashes that stay at full size
    static constexpr float kFadeSeconds = 0.4f;

    static std::size_t Live();  // splashes alive, fading ones included, set-aside ones not
    // A splash set aside, back at full size and counted as the newest; nullptr
    // when none waits. For the splash template's reuse.
    static kel::SceneObject* TakeSetAside();
    // Makes `count` copies of the splash template under `holder` and sets
    // each aside at once, so the first bounces of a scene build nothing.
    static void SetAsideAhead(const kel::TemplateRef& splash, kel::SceneObject& holder, std::size_t count);
    bool Fading() const { return fading_; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;
    void Arrive();   // joins the live ones as the newest; the oldest past kKept starts fading
    void SetAside();

    bool fading_ = false;
    float faded_ = 0;  // seconds of the fade done
    glm::vec3 size_{1};
};

// The splashes a scene makes when it loads: as many as stand and shrink at
// once in steady bouncing, waiting on this object until bounces take them.
class SplashPool final : public kel::Behaviour {
public:
    // The standing ones and three shrinking: bounces close together overlap
    // their fades (nine were in use at once in the turning benchmark).
    static constexpr std::size_t kAhead = SplashLife::kKept + 3;
    kel::TemplateRef splash;

private:
    void OnCreate() override;
};

}  // namespace content
