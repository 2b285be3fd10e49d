#pragma once
// How long a bounce splash stays: only the newest few are kept; when another
// lands, the oldest shrinks away and goes, so an hour of bouncing costs what
// a minute does. Put on every splash copy (LayTheSplashFlat does).
#include <cstddef>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace content {

class SplashLife final : public kel::Behaviour {
public:
    static constexpr std::size_t kKept = 6;   // splashes that stay at full size
    static constexpr float kFadeSeconds = 0.4f;

    static std::size_t Live();  // splashes alive, fading ones included
    bool Fading() const { return fading_; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

    bool fading_ = false;
    float faded_ = 0;  // seconds of the fade done
    glm::vec3 size_{1};
};

}  // namespace content
