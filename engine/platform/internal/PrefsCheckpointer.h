#pragma once
// Copies the preference store's WAL back into its file on a thread and a
// connection of its own. SQLite would do it inside the commit that leaves the
// WAL long, with two fsyncs, on the thread that wrote (a multi-millisecond
// stall on a phone's flash). PASSIVE: it never waits for, nor blocks, the
// store's own writes; one that cannot finish (a reader holds an old view) is
// asked again by the next commit. The store's commit stays what makes a value
// safe. Made and destroyed by the store; Request may be called from any thread.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kel::platform_internal {

class PrefsCheckpointer {
public:
    explicit PrefsCheckpointer(std::string path);
    ~PrefsCheckpointer();  // stops the thread; a checkpoint under way finishes first
    PrefsCheckpointer(const PrefsCheckpointer&) = delete;
    PrefsCheckpointer& operator=(const PrefsCheckpointer&) = delete;

    // Cheap while one is already asked for: a commit calls it.
    void Request();

private:
    void Run();

    const std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stop_ = false;
    std::atomic<bool> asked_{false};
    std::thread thread_;  // last: starts once the rest is made
};

}  // namespace kel::platform_internal
