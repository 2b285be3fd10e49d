#pragma once
// UILevelUp: a marker for the level-up panel's scene object; the panel's work
// is done by UIManager, so this behaviour has nothing to do on its first run or
// per frame. Unused: no scene of the game carries it (content adds none).
#include "engine/core/Behaviour.h"

class UILevelUp final : public kel::Behaviour {};
