#pragma once
// KEL_ASSERT(condition, "what must hold"): an invariant of the engine, a fault
// of the code that calls it, never of the player's data or the platform
// (those are error items, engine/core/ErrorItems.h, and the game plays on).
//
// Checked in debug and sanitizer builds (NDEBUG not defined, or KEL_ASSERTS
// defined, as the asan and fuzz presets do): a broken one prints the
// condition, what must hold and where, then aborts, so the test or fuzzer that
// met it stops there. In a release build the condition is not evaluated.
//
//   KEL_ASSERT(c.world_ == this, "a collider leaves the physics world it is in");

#if !defined(NDEBUG) || defined(KEL_ASSERTS)
#define KEL_ASSERTS_ON 1
#define KEL_ASSERT(condition, why) \
    ((condition) ? static_cast<void>(0) : ::kel::AssertFailed(#condition, why, __FILE__, __LINE__))
#else
#define KEL_ASSERTS_ON 0
#define KEL_ASSERT(condition, why) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif

namespace kel {

[[noreturn]] void AssertFailed(const char* condition, const char* why, const char* file, int line);

}  // namespace kel
