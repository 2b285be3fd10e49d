#pragma once
// Routes the frame's pointer (Input.h) to UI elements, in the UiEvents phase.
//
// Each frame: lay out every canvas for the screen size, then
//   press    (pointer goes down): raycast for the top-most target under it —
//            canvases from the highest sortingOrder down, inside a canvas
//            later hierarchy entries (later siblings, children over parents)
//            first; only enabled Image/Text graphics with raycastTarget whose
//            screen rect holds the point, and that were on screen as the
//            frame began: a panel shown during the frame (by a message, an
//            update, a routine) takes no press before the next frame, as the
//            finger went down on what was there before it. OnPointerDown goes
//            to the target's nearest ancestor (itself included) with a down
//            handler.
//   drag     once the pointer has moved more than dragThreshold pixels from
//            the press point, OnBeginDrag goes to the press target's nearest
//            ancestor with any drag handler; then, in that frame and every
//            later frame the pointer moves, OnDrag. Without such an ancestor
//            there is no drag.
//   release  OnEndDrag if dragging; OnPointerUp to the press's up handler;
//            OnPointerClick when there was no drag and the release is over
//            the same click handler (nearest ancestor with one) as the press.
// Only enabled behaviours of live objects receive events; a handler that
// dies during a press simply gets nothing more. A failing handler writes an
// error line and the routing carries on.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/ScratchLists.h"
#include "engine/ui/PointerEvents.h"

namespace kel {

class Canvas;

class UiSystem final : public EngineSystem {
public:
    UiSystem();  // resets Input: one UI system per engine

    float dragThreshold = 10;  // pixels

    void FrameStart() override;
    void UiEvents() override;

    // The top-most raycast target's object under a screen point, or nullptr.
    // Lays every canvas out first, so it is right between frames too.
    SceneObject* Raycast(glm::vec2 screenPos) const;
    bool IsDragging() const { return dragging_; }

private:
    // An object that receives events, with one of its behaviours as witness:
    // the object is alive exactly while the witness is still on lifeline_.
    struct Handler {
        SceneObject* object = nullptr;
        Behaviour* witness = nullptr;
    };
    template <class... I>
    Handler FindHandler(SceneObject* from);
    Handler Watch(SceneObject* obj, Behaviour* witness);
    bool Alive(const Handler& h) const;
    template <class I, class Fn>
    void Send(const Handler& h, Fn&& deliver);
    PointerEventData EventAt(glm::vec2 position, glm::vec2 delta) const;
    static SceneObject* TopTarget(const std::vector<Canvas*>& canvases, glm::vec2 screenPos, bool press);

    void Press(glm::vec2 position, SceneObject* hit);  // hit: Raycast's answer at position
    void Hold(glm::vec2 position, glm::vec2 delta);
    void Release(glm::vec2 position);

    // Witnesses join this action only so that their death is noticed (an
    // owner leaves every action when it dies); renewed with every press.
    std::unique_ptr<Action<>> lifeline_;
    ScratchLists<Behaviour*> receivers_;  // an event's receivers, kept for their capacity (a drag sends one a frame)
    Handler press_, down_, up_, click_, drag_;
    glm::vec2 pressPosition_{0, 0};
    bool pressing_ = false;
    bool dragging_ = false;
};

// Installs a UiSystem on the engine (once) and returns it.
UiSystem& InstallUi(Engine& engine);

}  // namespace kel
