/*
 * Passes a behaviour's routine calls to the current engine, naming this behaviour as the owner so
 * that the engine can stop its routines together. With no engine alive, starting a routine logs an
 * error and returns 0, while the other calls do nothing.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/internal/EngineAccess.h"
#include "engine/core/Log.h"

namespace kel {

using Access = core_internal::EngineAccess;

Behaviour::~Behaviour() {
    if (Engine* e = Engine::Current()) Access::StopRoutines(*e, this);
}

Transform& Behaviour::GetTransform() const { return object_->transform; }

RoutineId Behaviour::StartRoutine(Routine routine) {
    Engine* e = Engine::Current();
    if (!e || !object_ || !object_->ActiveInHierarchy()) {
        log::Error(ErrorItem::RoutineOfInactiveObject, {object_ ? object_->name : std::string("?")});
        return 0;
    }
    return Access::Schedule(*e, this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) {
    if (Engine* e = Engine::Current()) Access::StopRoutine(*e, this, id);
}

void Behaviour::StopAllRoutines() {
    if (Engine* e = Engine::Current()) Access::StopRoutines(*e, this);
}

bool Behaviour::IsRoutineRunning(RoutineId id) const {
    Engine* e = Engine::Current();
    return e && Access::IsRoutineRunning(*e, this, id);
}

// One handler is kept per method name, so registering the same name again replaces the earlier
// one.
void Behaviour::RegisterMessage(const std::string& method, std::function<void(const std::string&)> handler) {
    messageHandlers_[method] = std::move(handler);
}

}  // namespace kel
