#pragma once
// A clickable element: a click (press and release on it, no drag between,
// see UiSystem) calls every onClick handler in the order they were added,
// while `interactable`. The button itself draws nothing; an Image on the same
// object (or a child) shows it and catches the pointer.
#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"

namespace kel {

class Button : public Behaviour, public IPointerClickHandler, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Action<> onClick;  // add with the handler's behaviour as owner: it leaves when that dies

    // A click as the UI would deliver it (also for scripted presses).
    void Click();
    bool IsPressed() const { return pressed_; }  // held down right now (for a pressed look)

    void OnPointerClick(const PointerEventData&) override { Click(); }
    void OnPointerDown(const PointerEventData&) override { pressed_ = true; }
    void OnPointerUp(const PointerEventData&) override { pressed_ = false; }

protected:
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace kel
