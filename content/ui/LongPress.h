#pragma once
// Holding a button opens something else than a tap does: after `seconds` held
// (unscaled time) `held` runs once, and letting go then is no click.
#include <functional>

#include "engine/core/Behaviour.h"

namespace kel {
class Button;
}

namespace content {

class LongPress final : public kel::Behaviour {
public:
    kel::Button* button = nullptr;  // on the same object
    float seconds = 0.6f;
    std::function<void()> held;

private:
    void Update() override;

    float heldFor_ = 0;
    bool fired_ = false;
};

}  // namespace content
