#pragma once
// Finding components across everything the engine holds: the keep-alive set
// first, then the loaded scenes in load order, each in hierarchy order
// (depth first, parents before children). Only enabled behaviours of objects
// not being destroyed count. The engine keeps these lists (Engine::Enabled):
// asking costs nothing while the scene stands still.
#include <vector>

#include "engine/core/Engine.h"

namespace kel {

template <class T>
const std::vector<T*>& EnabledComponents() {
    static const std::vector<T*> none;
    Engine* engine = Engine::Current();
    return engine ? engine->Enabled<T>() : none;
}

}  // namespace kel
