#pragma once
// The app's start: content registered, "boot" loaded as the first scene.
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "shared/GameWorld.h"

namespace gametest {

struct BootWorld : GameWorld {
    void Boot() { engine->LoadSceneNow("boot"); }

    std::vector<std::string> LoadedSceneNames() const {
        std::vector<std::string> names;
        for (kel::Scene* s : engine->LoadedScenes()) names.push_back(s->Name());
        return names;
    }
    bool KeptAlive(const char* name) { return engine->KeepAliveScene().FindRoot(name) != nullptr; }
};

}  // namespace gametest
