#pragma once
// How a button answers the finger: it shrinks a little while held, and every
// press plays the button sound (PlayBtn). AddButtonFeel puts it on a button.
#include "engine/core/Behaviour.h"

namespace kel {
class Button;
}

namespace content {

class ButtonFeel final : public kel::Behaviour {
public:
    static constexpr float kPressedScale = 0.92f;
    kel::Button* button = nullptr;

private:
    void LateUpdate() override;
    bool pressedLook_ = false;
};

void AddButtonFeel(kel::Button* button);

}  // namespace content
