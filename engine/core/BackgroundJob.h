#pragma once
// Work that would stall the frame (decoding a large picture, encoding and
// writing one) runs on a thread of its own, and a routine waits for it
// without blocking:
//
//   auto job = kel::BackgroundJob<std::string>::Start([bytes] { return Encode(bytes); });
//   co_await kel::WaitUntilDone(job);
//   Use(job->Result());
//
// The work must not touch scene objects, and its result is read on the frame
// thread once IsDone() says so. A job nobody holds any more still runs to its
// end: dropping the last holder waits for it. In the browser (no threads) the
// work runs inside Start.
#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include "engine/core/Routine.h"

namespace kel {

template <typename T>
class BackgroundJob final : public AsyncOperation {
public:
    static std::shared_ptr<BackgroundJob> Start(std::function<T()> work) {
        std::shared_ptr<BackgroundJob> job(new BackgroundJob);
#if defined(__EMSCRIPTEN__)
        // The browser build has no threads: the work runs now, done at once.
        job->result_ = work();
#else
        job->future_ = std::async(std::launch::async, std::move(work));
#endif
        return job;
    }

    bool IsDone() const override {
        return !future_.valid() || future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // The work's result; call once IsDone().
    T& Result() {
        if (future_.valid()) result_ = future_.get();
        return result_;
    }

private:
    BackgroundJob() = default;
    std::future<T> future_;
    T result_{};
};

}  // namespace kel
