#pragma once
// The engine's plumbing, for the parts of core that live in other files:
// Behaviour schedules its routines here, SceneObject reports its lifecycle
// (woken, activated, moved in the hierarchy) and Time reads the clock. Code
// outside engine/core never includes this header.
#include "engine/core/Engine.h"
#include "engine/core/internal/EngineClock.h"

namespace kel::core_internal {

struct EngineAccess {
    static EngineClock& Clock(Engine& e) { return *e.clock_; }

    static RoutineId Schedule(Engine& e, Behaviour* owner, Routine routine) {
        return e.Schedule(owner, std::move(routine));
    }
    static void StopRoutine(Engine& e, const Behaviour* owner, RoutineId id) { e.StopRoutine(owner, id); }
    static void StopRoutines(Engine& e, const Behaviour* owner) { e.StopRoutines(owner); }
    static bool IsRoutineRunning(const Engine& e, const Behaviour* owner, RoutineId id) {
        return e.IsRoutineRunning(owner, id);
    }

    static void Awaken(Engine& e, SceneObject* root) { e.Awaken(root); }
    static void AwakenBehaviour(Engine& e, Behaviour* b) { e.AwakenBehaviour(b); }
    static void ActiveChanged(Engine& e, SceneObject* obj) { e.ActiveChanged(obj); }
    static void HierarchyChanged(Engine& e, const SceneObject& moved) { e.HierarchyChanged(moved); }
};

}  // namespace kel::core_internal
