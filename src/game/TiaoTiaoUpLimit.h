#pragma once
// TiaoTiaoUpLimit: a ray test on a ring's object. Every frame it casts a ray
// from just above and in front of itself along its negated forward vector;
// while the ray hits nothing, the ring on the same object is emptied and the
// tower builder asked for a new floor ("Change pos" in the log).
// Unused by the game: no ring carries it (only a test adds one).
#include "engine/core/Behaviour.h"

class TiaoTiaoUpLimit final : public kel::Behaviour {
public:
    kel::Transform* StartTransform = nullptr;  // start of the debug line only

private:
    void Update() override;
};
