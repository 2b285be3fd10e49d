#pragma once
// TUIShopItem: a marker for a shop cell that names the ball model it shows;
// the shop does the work, so this behaviour has nothing to do on its first
// run or per frame. Unused: the shop's cells carry none (content adds none).
#include "engine/core/Behaviour.h"

namespace kel {
class SceneObject;
}

class TUIShopItem final : public kel::Behaviour {
public:
    kel::SceneObject* ballitem = nullptr;
};
