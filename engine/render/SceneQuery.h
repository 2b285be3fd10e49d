#pragma once
// Finding components across everything the engine holds: the keep-alive set
// first, then the loaded scenes in load order, each in hierarchy order
// (depth first, parents before children). Only enabled behaviours count.
#include <vector>

#include "engine/core/Engine.h"

namespace kel {

template <class T>
std::vector<T*> EnabledComponents() {
    std::vector<T*> out;
    Engine* engine = Engine::Current();
    if (!engine) return out;
    auto collect = [&](const Scene& scene) {
        for (auto& root : scene.Roots())
            for (T* t : root->GetComponentsInChildren<T>())
                if (t->IsEnabled() && !t->Object().IsDestroyed()) out.push_back(t);
    };
    collect(engine->KeepAliveScene());
    for (Scene* s : engine->LoadedScenes()) collect(*s);
    return out;
}

}  // namespace kel
