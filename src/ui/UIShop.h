#pragma once
// UIShop: a marker for the shop panel's scene object; the panel's work is done
// by UIManager and TUIShop, so this behaviour has nothing to do on its first
// run or per frame. Unused: no scene of the game carries it (content adds none).
#include "engine/core/Behaviour.h"

class UIShop final : public kel::Behaviour {};
