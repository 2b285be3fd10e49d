#pragma once
// TUIShopItem: a marker on a shop cell that names the ball model it shows;
// the shop does the work, so this behaviour has nothing to do on its first
// run or per frame.
#include "engine/core/Behaviour.h"

namespace kel {
class SceneObject;
}

class TUIShopItem final : public kel::Behaviour {
public:
    kel::SceneObject* ballitem = nullptr;
};
