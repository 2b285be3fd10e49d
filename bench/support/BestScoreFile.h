#pragma once
// The floor's save file: the write the game makes when a ring passed beats
// the best score, made the same way, so a frame's floor pays for it too. The
// same file settings as the game's store (1 KiB pages, WAL, synchronous=NORMAL,
// the WAL carried back by the store's own checkpoint thread), the same rows
// (copied from the game's file at set-up) and the same statement: one
// committed upsert of "tScoreBest". It lives in a fresh folder, removed after.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/internal/PrefsCheckpointer.h"

namespace benchgame {

class BestScoreFile {
public:
    // rowsFrom: the game's own file, whose rows the floor's starts with.
    explicit BestScoreFile(const std::string& rowsFrom) {
        char folder[] = "/tmp/kelvorin-floor-XXXXXX";
        if (!::mkdtemp(folder)) Fail("no folder");
        folder_ = folder;
        path_ = folder_ + "/prefs.db";
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK)
            Fail("cannot open");
        Exec("PRAGMA page_size=1024");
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
        if (!rowsFrom.empty()) {
            Exec(("ATTACH '" + rowsFrom + "' AS game").c_str());
            Exec("INSERT INTO prefs SELECT key, type, value FROM game.prefs");
            Exec("DETACH game");
        }
        if (sqlite3_prepare_v3(db_,
                               "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                               -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK)
            Fail("cannot prepare");
        checkpointer_ = std::make_unique<kel::platform_internal::PrefsCheckpointer>(path_);
        sqlite3_wal_hook(db_, &Committed, this);
    }
    ~BestScoreFile() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
        checkpointer_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    BestScoreFile(const BestScoreFile&) = delete;
    BestScoreFile& operator=(const BestScoreFile&) = delete;

    void Write(int best) {
        static constexpr char kKey[] = "tScoreBest";
        sqlite3_bind_text64(upsert_, 1, kKey, sizeof kKey - 1, SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 3, best);
        if (sqlite3_step(upsert_) != SQLITE_DONE) Fail(sqlite3_errmsg(db_));
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        ++writes_;
    }
    long long Writes() const { return writes_; }

private:
    // The store's checkpoint regime: its thread is asked at 500 WAL pages and
    // every 125 after; at 1000 the writer checkpoints itself.
    static int Committed(void* self, sqlite3* db, const char* name, int walPages) {
        auto* file = static_cast<BestScoreFile*>(self);
        if (walPages < file->walPages_) file->checkpointAt_ = 500;
        file->walPages_ = walPages;
        if (walPages >= 1000) {
            sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } else if (walPages >= file->checkpointAt_) {
            file->checkpointAt_ = walPages + 125;
            file->checkpointer_->Request();
        }
        return SQLITE_OK;
    }
    void Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db_));
    }
    [[noreturn]] void Fail(const char* why) {
        std::fprintf(stderr, "the floor's save file: %s\n", why);
        std::abort();
    }

    std::string folder_, path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::unique_ptr<kel::platform_internal::PrefsCheckpointer> checkpointer_;
    int walPages_ = 0;
    int checkpointAt_ = 500;
    long long writes_ = 0;
};

}  // namespace benchgame
