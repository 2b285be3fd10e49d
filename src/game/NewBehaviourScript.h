#pragma once
// An empty behaviour left in the project; it does nothing.
#include "engine/core/Behaviour.h"

class NewBehaviourScript final : public kel::Behaviour {
private:
    void Start() override;
    void Update() override;
};
