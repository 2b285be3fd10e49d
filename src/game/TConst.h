#pragma once
// TConst: an empty behaviour; it does nothing. Unused: no scene of the game carries it (content adds none).
#include "engine/core/Behaviour.h"

class TConst final : public kel::Behaviour {
private:
    void Start() override;
    void Update() override;
};
