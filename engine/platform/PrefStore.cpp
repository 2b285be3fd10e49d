#include "engine/platform/PrefStore.h"

#include "engine/core/Log.h"
#include "engine/platform/LogText.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace kel {
namespace {

constexpr const char* kFileName = "prefs.db";
constexpr int kBusyTimeoutMs = 2000;
// Files SQLite keeps next to the database; they travel with it when set aside.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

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

std::string Quoted(std::string_view key) {
    return "\"" + OneLineForLog(key) + "\"";
}

}  // namespace

struct PrefStore::Impl {
    std::mutex mutex;
    std::string path;  // empty in memory
    Db db;
    Stmt select;
    Stmt upsert;
    Stmt erase;

    // Runs a write statement to completion; a failure is logged, never thrown.
    void RunWrite(sqlite3_stmt* s, std::string_view key) {
        if (sqlite3_step(s) != SQLITE_DONE)
            log::Error("prefs: cannot save " + Quoted(key) + ": " + sqlite3_errmsg(db.get()));
    }

    // Steps the select for key; true when a row is there.
    bool FindRow(sqlite3_stmt* s, std::string_view key) {
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE)
            log::Error("prefs: cannot read " + Quoted(key) + ": " + sqlite3_errmsg(db.get()));
        return false;
    }

    static bool RowHasType(sqlite3_stmt* s, std::string_view type) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        return text && type == text;
    }
};

namespace {

enum class Failure {
    None,
    Damaged,      // the file is there but cannot serve as our store
    Busy,         // another process holds it locked; the file may well be fine
    CannotCreate  // no file yet and none can be made here
};

struct Attempt {
    std::unique_ptr<PrefStore::Impl> impl;
    Failure failure = Failure::None;
    std::string problem;
};

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs SQL that answers one text row (a pragma, a lookup); nullopt when it fails or finds none.
std::optional<std::string> QueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return std::nullopt;
    Stmt s(raw);
    if (sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    return std::string(text ? text : "");
}

// True when "prefs" has exactly our three columns, key being the primary key.
bool ColumnsMatch(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    const char* sql =
        "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid";
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return false;
    Stmt s(raw);
    struct Column {
        const char* name;
        const char* type;
        int notNull;
        int pk;
    };
    const Column expected[] = {{"key", "TEXT", 0, 1}, {"type", "TEXT", 1, 0}, {"value", "", 0, 0}};
    for (const Column& c : expected) {
        if (sqlite3_step(s.get()) != SQLITE_ROW) return false;
        auto text = [&](int i) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), i));
            return std::string_view(t ? t : "");
        };
        if (text(0) != c.name || text(1) != c.type || sqlite3_column_int(s.get(), 2) != c.notNull ||
            sqlite3_column_int(s.get(), 3) != c.pk)
            return false;
    }
    return sqlite3_step(s.get()) == SQLITE_DONE;
}

enum class Shape { Absent, Ours, Foreign };

// What the file holds under the name "prefs"; reads only, so a foreign file stays as it was.
Shape PrefsShape(sqlite3* db) {
    std::optional<std::string> type =
        QueryText(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE");
    if (!type) return Shape::Absent;
    return *type == "table" && ColumnsMatch(db) ? Shape::Ours : Shape::Foreign;
}

// Looks at the first bytes before SQLite does: SQLite would rewrite a stray
// journal next to a file that is no database at all, and it is kept as found.
std::optional<std::string> SniffHeader(const std::string& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) return std::nullopt;
    if (!fs::is_regular_file(st)) return "not a regular file";
    std::FILE* f = std::fopen(path.c_str(), "rbe");
    if (!f) return std::string("cannot be read: ") + std::strerror(errno);
    char head[sizeof kMagic] = {};
    std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n == 0) return std::nullopt;  // an empty file is a new database to SQLite
    if (n < sizeof head || std::memcmp(head, kMagic, sizeof kMagic) != 0) return "not a database file";
    return std::nullopt;
}

bool Prepare(sqlite3* db, const char* sql, Stmt& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc == SQLITE_OK;
}

Failure Classify(sqlite3* db, const std::string& path) {
    int code = db ? (sqlite3_errcode(db) & 0xff) : SQLITE_NOMEM;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return Failure::Busy;
    std::error_code ec;
    if (!path.empty() && !fs::exists(fs::symlink_status(path, ec))) return Failure::CannotCreate;
    return Failure::Damaged;
}

// Opens path (empty = in memory) and checks that it is a sound store of ours.
Attempt TryOpen(const std::string& path) {
    Attempt a;
    if (std::optional<std::string> problem = path.empty() ? std::nullopt : SniffHeader(path)) {
        a.failure = Failure::Damaged;
        a.problem = *problem;
        return a;
    }
    auto impl = std::make_unique<PrefStore::Impl>();
    impl->path = path;
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    int rc = sqlite3_open_v2(path.empty() ? ":memory:" : path.c_str(), &raw, flags, nullptr);
    impl->db.reset(raw);
    sqlite3* db = raw;

    auto fail = [&](std::string problem) {
        a.failure = Classify(db, path);
        a.problem = std::move(problem);
        return std::move(a);
    };
    auto sqliteProblem = [&] { return std::string(db ? sqlite3_errmsg(db) : "out of memory"); };

    if (rc != SQLITE_OK) return fail(sqliteProblem());
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!path.empty()) {
        if (sqlite3_db_readonly(db, "main") == 1) return fail("the file is read-only");
        std::optional<std::string> check = QueryText(db, "PRAGMA quick_check");
        if (!check) return fail(sqliteProblem());
        if (*check != "ok") return fail("integrity check: " + *check);
    }
    // Checked before anything is written, so a foreign file is set aside untouched.
    if (PrefsShape(db) == Shape::Foreign) return fail("its prefs table has another shape");
    if (!path.empty()) {
        std::optional<std::string> mode = QueryText(db, "PRAGMA journal_mode=WAL");
        if (!mode) return fail(sqliteProblem());
        if (*mode != "wal") return fail("cannot switch to WAL (journal mode " + *mode + ")");
        // NORMAL in WAL mode: a commit survives the app being killed, and no
        // fsync per write stalls the frame (a new best score is written on every
        // ring passed). Only a power cut may drop the last writes, never tear the file.
        if (!Exec(db, "PRAGMA synchronous=NORMAL")) return fail(sqliteProblem());
    }
    if (!Exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)"))
        return fail(sqliteProblem());
    bool prepared =
        Prepare(db, "SELECT type, value FROM prefs WHERE key = ?1", impl->select) &&
        Prepare(db,
                "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                impl->upsert) &&
        Prepare(db, "DELETE FROM prefs WHERE key = ?1", impl->erase);
    if (!prepared) return fail(sqliteProblem());
    a.impl = std::move(impl);
    return a;
}

std::string LocalTimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames path and its companion files to "<path>.damaged-<time>[-n]".
// Returns the new name of the main file, or nullopt (with why) if it stayed.
std::optional<std::string> SetAside(const std::string& path, std::string& why) {
    std::error_code ec;
    std::string base = path + ".damaged-" + LocalTimeStamp();
    std::string aside = base;
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        why = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : kCompanionSuffixes) {
        std::string companion = path + suffix;
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::rename(companion, aside + suffix, ec);
        if (ec) fs::remove(companion, ec);  // a stale companion must not meet the fresh file
    }
    return aside;
}

std::unique_ptr<PrefStore::Impl> MemoryImpl() {
    Attempt a = TryOpen("");
    if (a.impl) return std::move(a.impl);
    log::Error("prefs: cannot make an in-memory store: " + a.problem);
    return std::make_unique<PrefStore::Impl>();  // no database: reads give defaults
}

}  // namespace

PrefStore::PrefStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefStore::~PrefStore() = default;

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
    return std::unique_ptr<PrefStore>(new PrefStore(MemoryImpl()));
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const std::string path = (fs::path(dataDir) / kFileName).string();
    auto make = [](std::unique_ptr<Impl> impl) { return std::unique_ptr<PrefStore>(new PrefStore(std::move(impl))); };
    auto inMemory = [&](const std::string& why) {
        log::Error("prefs: " + why + "; preferences are kept in memory only");
        return make(MemoryImpl());
    };

    Attempt first = TryOpen(path);
    if (first.impl) return make(std::move(first.impl));
    if (first.failure == Failure::Busy) return inMemory(path + " is locked by another process");
    if (first.failure == Failure::CannotCreate) return inMemory("cannot create " + path + " (" + first.problem + ")");
    first.impl.reset();  // close it before renaming

    std::string why;
    std::optional<std::string> aside = SetAside(path, why);
    if (!aside)
        return inMemory(path + " is damaged (" + first.problem + ") and cannot be set aside (" + why + ")");
    Attempt fresh = TryOpen(path);
    if (!fresh.impl)
        return inMemory(path + " was damaged (" + first.problem + "), set aside as " + *aside +
                        ", and no fresh file can be made (" + fresh.problem + ")");
    log::Error("prefs: " + path + " was damaged (" + first.problem + "); set aside as " + *aside +
               ", starting with fresh preferences");
    return make(std::move(fresh.impl));
}

bool PrefStore::InMemory() const { return impl_->path.empty(); }
const std::string& PrefStore::FilePath() const { return impl_->path; }

bool PrefStore::HasKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->db) return false;
    StmtUse use(impl_->select.get());
    return impl_->FindRow(use.get(), key);
}

int PrefStore::GetInt(std::string_view key, int def) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->db) return def;
    StmtUse use(impl_->select.get());
    sqlite3_stmt* s = use.get();
    if (!impl_->FindRow(s, key) || !Impl::RowHasType(s, "int") || sqlite3_column_type(s, 1) != SQLITE_INTEGER)
        return def;
    std::int64_t v = sqlite3_column_int64(s, 1);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return def;
    return static_cast<int>(v);
}

std::string PrefStore::GetString(std::string_view key, std::string def) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->db) return def;
    StmtUse use(impl_->select.get());
    sqlite3_stmt* s = use.get();
    if (!impl_->FindRow(s, key) || !Impl::RowHasType(s, "text") || sqlite3_column_type(s, 1) == SQLITE_NULL)
        return def;
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
}

void PrefStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->db) return;
    StmtUse use(impl_->upsert.get());
    sqlite3_stmt* s = use.get();
    sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    sqlite3_bind_text(s, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(s, 3, value);
    impl_->RunWrite(s, key);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->db) return;
    StmtUse use(impl_->upsert.get());
    sqlite3_stmt* s = use.get();
    sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    sqlite3_bind_text(s, 2, "text", -1, SQLITE_STATIC);
    sqlite3_bind_text64(s, 3, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    impl_->RunWrite(s, key);
}

void PrefStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->db) return;
    StmtUse use(impl_->erase.get());
    sqlite3_stmt* s = use.get();
    sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    impl_->RunWrite(s, key);
}

// ---- process-wide facade ----

namespace {
std::mutex g_prefsMutex;
std::unique_ptr<PrefStore> g_prefs;
}  // namespace

void Prefs::Install(std::unique_ptr<PrefStore> store) {
    std::unique_ptr<PrefStore> old;
    std::lock_guard lock(g_prefsMutex);
    old = std::exchange(g_prefs, std::move(store));
}

PrefStore& Prefs::Get() {
    std::lock_guard lock(g_prefsMutex);
    if (!g_prefs) {
        g_prefs = PrefStore::OpenInMemory();
        log::Info("prefs: no preference store installed; using an in-memory store");
    }
    return *g_prefs;
}

}  // namespace kel
