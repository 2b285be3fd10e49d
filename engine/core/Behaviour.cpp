#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace kel {

Behaviour::~Behaviour() {
    if (Engine* e = Engine::Current()) e->StopRoutines(this);
}

Transform& Behaviour::GetTransform() const { return object_->transform; }

RoutineId Behaviour::StartRoutine(Routine routine) {
    Engine* e = Engine::Current();
    if (!e || !object_ || !object_->ActiveInHierarchy()) {
        log::Error("Routine couldn't be started because the object '" + (object_ ? object_->name : std::string("?")) +
                   "' is inactive");
        return 0;
    }
    return e->Schedule(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) {
    if (Engine* e = Engine::Current()) e->StopRoutine(this, id);
}

void Behaviour::StopAllRoutines() {
    if (Engine* e = Engine::Current()) e->StopRoutines(this);
}

bool Behaviour::IsRoutineRunning(RoutineId id) const {
    Engine* e = Engine::Current();
    return e && e->IsRoutineRunning(this, id);
}

void Behaviour::RegisterMessage(const std::string& method, std::function<void(const std::string&)> handler) {
    messageHandlers_[method] = std::move(handler);
}

}  // namespace kel
