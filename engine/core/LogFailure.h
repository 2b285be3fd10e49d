#pragma once
// The engine's one guard around code it calls on someone else's behalf (a
// behaviour's hook, a message handler, a UI event, a contact handler): an
// exception it throws becomes one error line and goes no further, so one
// faulty behaviour costs a line in the log, never the frame.
//
//   LogFailure([&] { b->Update(); }, [&] { return "Exception in Update of '" + name + "'"; });
//
// The line is "<what failed>: <what()>", or "<what failed>" alone for an
// exception that is no std::exception. `whatFailed` is only called on a
// failure, so the guard costs nothing while all goes well. A what() that may
// quote outside text is kept to one line of at most whatMaxBytes.
#include <cstddef>
#include <exception>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/LogText.h"
#include "engine/core/SceneObject.h"

namespace kel {

inline constexpr std::size_t kWholeWhat = static_cast<std::size_t>(-1);

template <class Call, class WhatFailed>
void LogFailure(Call&& call, WhatFailed&& whatFailed, std::size_t whatMaxBytes = kWholeWhat) {
    try {
        call();
    } catch (const std::exception& ex) {
        std::string what = whatMaxBytes == kWholeWhat ? std::string(ex.what()) : OneLineForLog(ex.what(), whatMaxBytes);
        log::Error(ErrorItem::CallFailed, {std::string(whatFailed()), what});
    } catch (...) {
        log::Error(ErrorItem::CallFailedUnknown, {std::string(whatFailed())});
    }
}

// A behaviour's hook (Update, a contact, a trigger):
// "Exception in <hook> of '<object>': <what()>".
template <class Call>
void LogHookFailure(const Behaviour& b, const char* hook, Call&& call) {
    LogFailure(call, [&] { return std::string("Exception in ") + hook + " of '" + b.Object().name + "'"; });
}

}  // namespace kel
