#pragma once
// TiaoTiaoMoveController: sits on the UI element that catches the player's
// sideways drag and turns every drag begin and drag move into one call of the
// static action Move (the game manager first, then every ring). The end of a
// drag only records the pointer. Move and delta belong to the class: they
// outlive every reload of the tower scene.
#include <glm/glm.hpp>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"

class TiaoTiaoMoveController final : public kel::Behaviour,
                                     public kel::IBeginDragHandler,
                                     public kel::IDragHandler,
                                     public kel::IEndDragHandler {
public:
    static kel::Action<> Move;  // drag handlers, called in the order they joined
    static glm::vec2 delta;     // screen position of the pointer at the last drag event

    void OnBeginDrag(const kel::PointerEventData& data) override;
    void OnDrag(const kel::PointerEventData& data) override;
    void OnEndDrag(const kel::PointerEventData& data) override;

private:
    void Relay(const kel::PointerEventData& data);
};
