#pragma once
// What the preference store's files share: the save's name and its companions,
// owners of SQLite handles, and the few result-code questions they all ask.
// Only the store's own files (PrefStore, PrefsRescue, PrefsCheckpointer) include it.
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>

namespace kel::platform_internal {

inline constexpr const char* kPrefsFileName = "prefs.db";
// Files SQLite keeps next to the database; they travel with it when set aside.
inline constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// The store's one table: the sqlite3 command line tool can read it.
inline constexpr const char* kCreatePrefsTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";

// A new file takes small pages: each commit writes (and checksums) one whole
// page to the WAL, and the store's rows fit in one. A file made before keeps its own.
inline constexpr const char* kSmallPages = "PRAGMA page_size=1024";

// How long opening may wait for another program's lock: it happens before the
// first frame, so it may wait longer than a read or a write.
inline constexpr int kOpenWaitMs = 1000;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
struct ValueFree {
    void operator()(sqlite3_value* v) const { sqlite3_value_free(v); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
using SqlValue = std::unique_ptr<sqlite3_value, ValueFree>;

// Resets a statement when a call is done with it, so no read transaction stays
// open (an open one would hide other connections' writes from this one).
class StmtUse {
public:
    explicit StmtUse(sqlite3_stmt* s) : s_(s) {}
    ~StmtUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_;
};

inline bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs SQL that answers one text row (a pragma, a lookup); nullopt when it fails or finds none.
inline std::optional<std::string> QueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return std::nullopt;
    Stmt s(raw);
    if (sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    return std::string(text ? text : "");
}

}  // namespace kel::platform_internal
