#pragma once
// How a button answers the finger: while held it shrinks a little, its face
// darkens and sinks (a button with depth, UiParts.h), and every press plays
// the button sound (PlayBtn). AddButtonFeel puts it on a button.
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace kel {
class Button;
class Image;
class SceneObject;
}

namespace content {

class ButtonFeel final : public kel::Behaviour {
public:
    static constexpr float kPressedScale = 0.95f;
    static constexpr float kPressedShade = 0.82f;  // the face's colour times this while held
    kel::Button* button = nullptr;
    kel::Image* face = nullptr;       // darkened while held; none: only the scale
    kel::SceneObject* top = nullptr;  // sunk `sink` canvas units while held
    float sink = 0;

private:
    void LateUpdate() override;
    bool pressedLook_ = false;
    kel::Color restColor_{1, 1, 1, 1};
};

ButtonFeel* AddButtonFeel(kel::Button* button);

}  // namespace content
