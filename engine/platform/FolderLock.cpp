#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>

namespace kel {
namespace {

constexpr int kWaitMs = 1000;
constexpr int kStepMs = 10;

std::mutex g_locksMutex;
std::map<std::string, std::weak_ptr<FolderLock>> g_locks;  // by folder, for this process

}  // namespace

FolderLock::Result FolderLock::Acquire(const std::string& dir, std::shared_ptr<FolderLock>& lock) {
    std::error_code ec;
    std::string key = std::filesystem::weakly_canonical(dir, ec).string();
    if (ec) key = dir;
    std::lock_guard guard(g_locksMutex);
    if ((lock = g_locks[key].lock())) return Result::Held;
    std::string path = key + "/prefs.db.lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return Result::Unavailable;
    // A copy that has just ended may hold it a moment longer than its process
    // (the system lets go of its files after the exit), so a start right after
    // a quit or a crash waits for it a little.
    int rc;
    for (int waited = 0; (rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EWOULDBLOCK && waited < kWaitMs;
         waited += kStepMs)
        ::usleep(kStepMs * 1000);
    if (rc != 0) {
        bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return taken ? Result::Taken : Result::Unavailable;
    }
    lock.reset(new FolderLock(key, fd));
    g_locks[key] = lock;
    return Result::Held;
}

FolderLock::~FolderLock() {
    {
        std::lock_guard guard(g_locksMutex);
        auto it = g_locks.find(key_);
        if (it != g_locks.end() && it->second.expired()) g_locks.erase(it);
    }
    ::close(fd_);
}

}  // namespace kel
