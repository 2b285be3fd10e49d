#pragma once
// Waiting routines: C++20 coroutines that a behaviour starts and the frame loop
// runs in steps.
//
//   Routine Blink() {
//       co_await WaitSeconds(1);          // scaled time: stands still at time scale 0
//       co_await WaitSecondsRealtime(5);  // unscaled time
//       co_await WaitEndOfFrame();        // after drawing, before deferred destroys
//       co_await NextFrame();             // the next frame's routine step
//       co_await WaitUntilDone(op);       // an AsyncOperation (scene load, web request)
//       co_await OtherRoutine();          // runs the other routine to its end
//   }
//   StartRoutine(Blink());
//
// The first step runs at once, inside the call. Later steps resume in the
// frame's routine phase (after the per-frame steps) or, for WaitEndOfFrame, at
// the end of the frame. A routine is owned by the behaviour that started it;
// deactivating or destroying that behaviour's object stops it. An exception
// thrown inside a routine ends it with an error line.
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace kel {

// Something that finishes on a later frame: a scene load, a web request.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
};

// A simple operation finished by whoever owns it.
class ManualOperation : public AsyncOperation {
public:
    bool IsDone() const override { return done_; }
    void Finish() { done_ = true; }

private:
    bool done_ = false;
};

enum class WaitKind { NextFrame, ScaledSeconds, UnscaledSeconds, EndOfFrame, Operation, Child };

struct WaitState {
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;  // time at which a seconds-wait ends (scaled or unscaled clock)
    long long frame = 0;  // frame in which the wait began
    std::shared_ptr<const AsyncOperation> operation;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<promise_type> child;  // a routine this one awaits, owned
        std::exception_ptr error;
        std::exception_ptr childError;  // the awaited routine's, rethrown by the co_await

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        ~promise_type() {
            if (child) child.destroy();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await on another routine: the awaiting routine resumes when it ends.
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(Handle awaiting) noexcept;
    void await_resume();

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
    Handle awaiting_;  // set while another routine co_awaits this one
};

namespace detail {
// Clock values of the running engine, read when a wait begins.
double ScaledClock();
double UnscaledClock();
long long FrameNumber();

struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        state.frame = FrameNumber();
        h.promise().wait = state;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitSeconds(double seconds) {
    return {{WaitKind::ScaledSeconds, detail::ScaledClock() + seconds, 0, nullptr}};
}
inline detail::WaitAwaiter WaitSecondsRealtime(double seconds) {
    return {{WaitKind::UnscaledSeconds, detail::UnscaledClock() + seconds, 0, nullptr}};
}
inline detail::WaitAwaiter WaitEndOfFrame() { return {{WaitKind::EndOfFrame, 0, 0, nullptr}}; }
inline detail::WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0, 0, nullptr}}; }
inline detail::WaitAwaiter WaitUntilDone(std::shared_ptr<const AsyncOperation> op) {
    return {{WaitKind::Operation, 0, 0, std::move(op)}};
}

inline void Routine::await_suspend(Handle awaiting) noexcept {
    awaiting.promise().wait = {WaitKind::Child, 0, detail::FrameNumber(), nullptr};
    awaiting.promise().child = Release();
    awaiting_ = awaiting;
}

// The awaited routine's exception surfaces in the awaiter, whether it was
// thrown in the first step (still held here) or a later one (handed over by
// the frame loop).
inline void Routine::await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    if (awaiting_)
        if (std::exception_ptr e = std::exchange(awaiting_.promise().childError, nullptr)) std::rethrow_exception(e);
}

}  // namespace kel
