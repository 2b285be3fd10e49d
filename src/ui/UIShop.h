#pragma once
// UIShop: a marker on its panel's scene object; the panel's work is done by
// UIManager, so this behaviour has nothing to do on its first run or per frame.
#include "engine/core/Behaviour.h"

class UIShop final : public kel::Behaviour {};
