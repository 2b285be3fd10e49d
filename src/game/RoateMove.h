#pragma once
// RoateMove: the swing of a ring's moving piece. Every frame (scaled time) the
// piece turns about the vertical axis through Target; a leg ends once it has
// gone past +argMax or -2·argMax since the last reversal, so with the
// defaults it swings +30°, -60°, +30°, … and creeps 30° backwards every 9 s.
// Attached at run time, so it always starts from these defaults.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

class RoateMove final : public kel::Behaviour {
public:
    float rotateSpeed = 10;       // signed, degrees per second
    glm::vec3 Target{0, 0, 0};    // world point the swing axis passes through

private:
    void Update() override;

    float argMax = 30;  // swing bound, degrees
    float totDis = 0;   // signed degrees since the last reversal
};
