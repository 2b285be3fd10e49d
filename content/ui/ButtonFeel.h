#pragma once
// How a button answers the finger: while held it shrinks a little, its face
// darkens and sinks (a button with depth, UiParts.h), and every press plays
// the button sound (PlayBtn). AddButtonFeel puts it on a button. The look
// changes as the finger goes down and up, in the frame drawn next; each
// frame it follows the button's state too (a button hidden while held).
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/ui/PointerEvents.h"

namespace kel {
class Button;
class Image;
class SceneObject;
}

namespace content {

class ButtonFeel final : public kel::Behaviour, public kel::IPointerDownHandler, public kel::IPointerUpHandler {
public:
    static constexpr float kPressedScale = 0.95f;
    static constexpr float kPressedShade = 0.82f;  // the face's colour times this while held
    kel::Button* button = nullptr;
    kel::Image* face = nullptr;       // darkened while held; none: only the scale
    kel::SceneObject* top = nullptr;  // sunk `sink` canvas units while held
    float sink = 0;

    void OnPointerDown(const kel::PointerEventData&) override { Show(true); }
    void OnPointerUp(const kel::PointerEventData&) override { Show(false); }

private:
    void LateUpdate() override;
    void Show(bool pressed);
    bool pressedLook_ = false;
    kel::Color restColor_{1, 1, 1, 1};
};

ButtonFeel* AddButtonFeel(kel::Button* button);

}  // namespace content
