#pragma once
// The ball dies: it splats on the deadly piece (a large splash in its colour),
// the ball itself squashes flat (BallSquash) and the camera shakes briefly.
// Listens to PlayEvents::Died.
#include "engine/core/Behaviour.h"
#include "engine/core/Resources.h"

namespace content {

class BallSquash;

class DeathSplat final : public kel::Behaviour {
public:
    kel::TemplateRef splash;  // the bounce splash, drawn larger
    BallSquash* squash = nullptr;
    float size = 2.2f;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace content
