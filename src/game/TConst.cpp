/*
 * Both hooks are empty; an object carrying this gains no behaviour.
 */
#include "src/game/TConst.h"

void TConst::Start() {}

void TConst::Update() {}
