// The engine's routines: scheduling, the waits they stand on, and stepping
// them at the frame's two points (after the updates, at the end of the frame).
// The rest of the frame is Engine.cpp's.
#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/internal/EngineClock.h"
#include "engine/core/internal/RoutineEntry.h"

namespace kel {
namespace {

// Rethrowing is how the stored exception gets back its type, so that what() can be read. The
// pointer must not be null: both callers test the promise's error first.
std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

RoutineId Engine::Schedule(Behaviour* owner, Routine routine) {
    RoutineId id = nextRoutineId_++;
    // A routine already done on arrival never enters the list, so its error is logged here. Its id
    // is still used up, and IsRoutineRunning answers false for it.
    if (routine.Done()) {
        Routine::Handle h = routine.Release();
        if (h && h.promise().error)
            log::Error(ErrorItem::RoutineFailed, {owner->Object().name, ErrorText(h.promise().error)});
        if (h) h.destroy();
        return id;
    }
    routines_.push_back(std::make_unique<RoutineEntry>(RoutineEntry{id, owner, routine.Release()}));
    return id;
}

void Engine::StopRoutine(const Behaviour* owner, RoutineId id) {
    // Stop leaves the entry in the list, so this loop stays valid; RunRoutines erases it later.
    for (auto& r : routines_)
        if (r->owner == owner && r->id == id) Stop(*r);
}

void Engine::StopRoutines(const Behaviour* owner) {
    for (auto& r : routines_)
        if (r->owner == owner) Stop(*r);
}

// The routine running right now is only marked: its frame is destroyed once
// it has suspended (RunRoutines), never from inside its own step.
void Engine::Stop(RoutineEntry& r) {
    if (r.stopped) return;
    r.stopped = true;
    if (&r != runningRoutine_ && r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
}

bool Engine::IsRoutineRunning(const Behaviour* owner, RoutineId id) const {
    // A stopped entry stays listed until the next sweep, hence the test of its flag.
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](auto& r) { return r->owner == owner && r->id == id && !r->stopped; });
}

bool Engine::WaitIsOver(const WaitState& w, Phase phase) const {
    // Absorbs rounding in the summed clock: with until at 2.0, a clock of 1.9999995 already counts
    // as there.
    constexpr double kEpsilon = 1e-6;
    switch (w.kind) {
        // The frame test keeps a wait begun in this frame from ending in it, even one of zero
        // seconds.
        case WaitKind::NextFrame: return phase == Phase::Normal && clock_->frame > w.frame;
        case WaitKind::ScaledSeconds:
            return phase == Phase::Normal && clock_->frame > w.frame && clock_->scaled + kEpsilon >= w.until;
        case WaitKind::UnscaledSeconds:
            return phase == Phase::Normal && clock_->frame > w.frame && clock_->unscaled + kEpsilon >= w.until;
        case WaitKind::EndOfFrame: return phase == Phase::EndOfFrame;
        case WaitKind::Operation: return phase == Phase::Normal && (!w.operation || w.operation->IsDone());
        case WaitKind::Child: return false;
    }
    return false;
}

// Steps the innermost child first and returns true once h itself has finished. If A waits on B and
// B ends in this step, A resumes in the same step; otherwise A stays suspended.
bool Engine::StepRoutine(Routine::Handle h, Phase phase) {
    auto& p = h.promise();
    if (p.wait.kind == WaitKind::Child && p.child) {
        if (!p.child.done() && !StepRoutine(p.child, phase)) return false;
        // Copied before the destroy below, because the error lives in the child's own frame.
        p.childError = p.child.promise().error;  // rethrown by the awaiter's co_await
        p.child.destroy();
        p.child = {};
    } else if (!WaitIsOver(p.wait, phase)) {
        return false;
    }
    h.resume();
    return h.done();
}

void Engine::RunRoutines(Phase phase) {
    // Routines scheduled during this pass land past n and get their first step in a later pass.
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The entry is held by pointer because a step may schedule more routines and reallocate
        // the vector; the entry itself does not move.
        RoutineEntry* r = routines_[i].get();
        if (r->stopped || !r->handle) continue;
        runningRoutine_ = r;
        bool finished = StepRoutine(r->handle, phase);
        runningRoutine_ = nullptr;
        if (finished || r->stopped) {
            // A routine stopped during its own step ends without its error being logged.
            if (finished && r->handle.promise().error && !r->stopped) {
                const Behaviour* owner = r->owner;
                log::Error(ErrorItem::RoutineFailed, {owner->Object().name, ErrorText(r->handle.promise().error)});
            }
            r->stopped = true;
            r->handle.destroy();
            r->handle = {};
        }
    }
    // Erasing waits until after the loop so the indexes hold; it also removes entries stopped
    // between passes.
    std::erase_if(routines_, [](auto& r) { return r->stopped; });
}

}  // namespace kel
