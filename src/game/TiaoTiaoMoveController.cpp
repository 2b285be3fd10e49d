#include "src/game/TiaoTiaoMoveController.h"

kel::Action<> TiaoTiaoMoveController::Move;
glm::vec2 TiaoTiaoMoveController::delta{0, 0};

// Drag begin and drag move mean the same: one turn step of the tower.
void TiaoTiaoMoveController::OnBeginDrag(const kel::PointerEventData& data) { Relay(data); }

void TiaoTiaoMoveController::OnDrag(const kel::PointerEventData& data) { Relay(data); }

void TiaoTiaoMoveController::Relay(const kel::PointerEventData& data) {
    delta = data.position;
    Move.Invoke();
}

void TiaoTiaoMoveController::OnEndDrag(const kel::PointerEventData& data) { delta = data.position; }
