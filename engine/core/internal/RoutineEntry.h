#pragma once
// One running routine as the engine keeps it (Engine.cpp and
// EngineRoutines.cpp both reach it); nothing outside the engine's core.
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"

namespace kel {

struct Engine::RoutineEntry {
    RoutineId id;
    const Behaviour* owner;
    Routine::Handle handle;
    bool stopped = false;
};

}  // namespace kel
