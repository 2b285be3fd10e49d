#include "engine/platform/internal/PrefsCheckpointer.h"

#include "engine/platform/internal/PrefsSql.h"

#include <chrono>

namespace kel::platform_internal {
namespace {

constexpr int kTries = 20;
constexpr auto kPause = std::chrono::milliseconds(25);

// True when the whole WAL is in the file.
bool Checkpoint(const std::string& path, Db& db) {
    if (!db) {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
        db.reset(raw);
        if (rc != SQLITE_OK) {
            db.reset();
            return false;
        }
        sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    // Reading the mode opens this connection's view of the WAL.
    if (sqlite3_exec(db.get(), "PRAGMA journal_mode", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    int frames = 0, copied = 0;
    int rc = sqlite3_wal_checkpoint_v2(db.get(), "main", SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
    return rc == SQLITE_OK && frames == copied;
}

}  // namespace

PrefsCheckpointer::PrefsCheckpointer(std::string path) : path_(std::move(path)), thread_([this] { Run(); }) {}

PrefsCheckpointer::~PrefsCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void PrefsCheckpointer::Request() {
    if (asked_.exchange(true)) return;
    {
        std::lock_guard lock(mutex_);
        due_ = true;
    }
    wake_.notify_one();
}

void PrefsCheckpointer::Run() {
    Db db;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return due_ || stop_; });
        due_ = false;
        // One that meets a busy moment or new frames tries again shortly,
        // as no later commit may come to ask.
        for (int tries = 0; tries < kTries && !stop_; ++tries) {
            lock.unlock();
            asked_ = false;  // a commit from here on asks again
            bool done = Checkpoint(path_, db);
            lock.lock();
            if (done) break;
            wake_.wait_for(lock, kPause, [this] { return stop_; });
        }
        if (stop_) return;
    }
}

}  // namespace kel::platform_internal
