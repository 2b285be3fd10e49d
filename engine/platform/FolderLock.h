#pragma once
// One running game per data folder. A second copy playing from the same save
// would write the values it loaded at its start over everything the first one
// saved since (a level reached, a best score), so the first copy to open a
// folder holds an exclusive lock on "prefs.db.lock" in it for as long as its
// store lives. The lock is flock(2): the system drops it when the process
// ends, however it ends. Stores of one process share the lock of a folder.
#include <memory>
#include <string>

namespace kel {

class FolderLock {
public:
    enum class Result {
        Held,        // this process holds the folder
        Taken,       // another process does: play from memory
        Unavailable  // no lock file can be made (a read-only folder, say): nobody can hold it
    };
    // The lock of dir for this process; `lock` stays empty unless Held.
    static Result Acquire(const std::string& dir, std::shared_ptr<FolderLock>& lock);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    FolderLock(std::string key, int fd) : key_(std::move(key)), fd_(fd) {}
    std::string key_;
    int fd_;
};

}  // namespace kel
