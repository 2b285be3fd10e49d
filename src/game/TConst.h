#pragma once
// Kept for scenes that still carry it; it does nothing.
#include "engine/core/Behaviour.h"

class TConst final : public kel::Behaviour {
private:
    void Start() override;
    void Update() override;
};
