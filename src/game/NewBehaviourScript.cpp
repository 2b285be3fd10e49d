/*
 * Both hooks are empty, so attaching this changes no game state.
 */
#include "src/game/NewBehaviourScript.h"

void NewBehaviourScript::Start() {}

void NewBehaviourScript::Update() {}
