/*
 * Stores scores through one SQLite connection that Record and Best both obtain from Open, which
 * either leaves db_ usable or returns false. Record turns the text into an integer before it
 * touches the database and then adds a row; rows are not updated, so Best takes the maximum over a
 * board's rows. refused_ ends further attempts to open, while recordFailing_ only mutes repeated
 * insert errors until one succeeds.
 */
#include "engine/platform/sdk/desktop/LeaderboardStore.h"

#include <sqlite3.h>

#include <charconv>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace kel {
namespace {

// The whole text must be one number: "12x" stops early, "+5" and " 5" do not start, and
// 9223372036854775808 is out of range, so all give nullopt. "-5" is accepted.
std::optional<long long> ParseScore(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

// A prepared statement finalized when it goes out of scope.
class Statement {
public:
    // A failed prepare leaves stmt_ null, so callers must test get() before use; finalizing null
    // does nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

LeaderboardStore::LeaderboardStore(std::string fileName) : fileName_(std::move(fileName)) {}

LeaderboardStore::~LeaderboardStore() { sqlite3_close(db_); }

bool LeaderboardStore::Open() {
    if (db_) return true;
    if (refused_) return false;
    std::string path = DataFolder::Combine(fileName_);
    // refused_ is not set here, so a later call tries again.
    if (path.empty()) return false;
    std::string why;
    // SQLite opens these companion files by itself next to the database, so they are checked along
    // with it. The first problem found is kept.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (why.empty())
            if (std::string problem = files::NotAPlainFile(path + suffix); !problem.empty())
                why = path + suffix + ": " + problem;
    if (why.empty()) {
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
        // WAL with NORMAL sync, as the preferences: a new best costs no fsync on the frame.
        const char* setUp =
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
            "CREATE TABLE IF NOT EXISTS scores(board TEXT, score INTEGER, at INTEGER)";
        if (rc == SQLITE_OK) {
            // Set before the set-up statements, so they too wait up to 50 ms for another
            // connection's lock instead of failing at once.
            sqlite3_busy_timeout(db_, 50);
            rc = sqlite3_exec(db_, setUp, nullptr, nullptr, nullptr);
        }
        if (rc != SQLITE_OK) why = path + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    }
    if (why.empty()) return true;
    // Said once: the store is not tried again this run.
    log::Error(ErrorItem::LeaderboardUnusable, {why});
    // A failed open can still hand back a connection, which must be closed; the message was copied
    // into why before this.
    sqlite3_close(db_);
    db_ = nullptr;
    refused_ = true;
    return false;
}

void LeaderboardStore::Record(const std::string& board, const std::string& score) {
    std::optional<long long> value = ParseScore(score);
    if (!value) {
        log::Error(ErrorItem::LeaderboardScoreNotANumber, {score});
        return;
    }
    if (!Open()) return;
    Statement insert(db_, "INSERT INTO scores(board, score, at) VALUES(?1, ?2, ?3)");
    sqlite3_stmt* s = insert.get();
    // The chain stops at the first failure, so the step runs only with all three values bound.
    // Parameters count from 1, result columns from 0.
    if (!s || sqlite3_bind_text(s, 1, board.data(), static_cast<int>(board.size()), SQLITE_TRANSIENT) != SQLITE_OK ||
        sqlite3_bind_int64(s, 2, *value) != SQLITE_OK ||
        sqlite3_bind_int64(s, 3, static_cast<sqlite3_int64>(std::time(nullptr))) != SQLITE_OK ||
        sqlite3_step(s) != SQLITE_DONE) {
        if (!recordFailing_) log::Error(ErrorItem::LeaderboardNotRecorded, {sqlite3_errmsg(db_)});
        recordFailing_ = true;  // said again only after one got through
        return;
    }
    recordFailing_ = false;
}

std::optional<long long> LeaderboardStore::Best(const std::string& board) {
    if (!Open()) return std::nullopt;
    Statement select(db_, "SELECT MAX(score) FROM scores WHERE board = ?1");
    sqlite3_stmt* s = select.get();
    if (!s || sqlite3_bind_text(s, 1, board.data(), static_cast<int>(board.size()), SQLITE_TRANSIENT) != SQLITE_OK ||
        sqlite3_step(s) != SQLITE_ROW) {
        log::Error(ErrorItem::LeaderboardUnreadable, {sqlite3_errmsg(db_)});
        return std::nullopt;
    }
    // MAX gives one row even when no score matches, holding NULL; without this test an unknown
    // board would read as 0.
    if (sqlite3_column_type(s, 0) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(s, 0);
}

}  // namespace kel
