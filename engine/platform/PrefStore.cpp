#include "engine/platform/PrefStore.h"

#include "engine/core/Log.h"
#include "engine/core/LogText.h"
#include "engine/platform/FolderLock.h"

#include "engine/platform/internal/PrefsCheckpointer.h"
#include "engine/platform/internal/PrefsRescue.h"
#include "engine/platform/internal/PrefsSql.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace kel {

using namespace platform_internal;

namespace {

// How long one call may wait for another program's lock. A write never waits
// (it is kept and retried instead); a read waits briefly, as a default in its
// place could be written back over the real value; opening happens before the
// first frame, so it may wait longer (kOpenWaitMs).
constexpr int kWriteWaitMs = 0;
constexpr int kReadWaitMs = 100;
constexpr int kCloseWaitMs = 500;
constexpr int kBusyStepMs = 5;
constexpr auto kRetryAfterLock = std::chrono::milliseconds(100);
constexpr auto kRetryAfterFailure = std::chrono::seconds(1);

std::atomic<int> g_failNextOpen{0};

std::string Quoted(std::string_view key) {
    return "\"" + OneLineForLog(key) + "\"";
}

// A write kept in memory until the file takes it; no value = a delete.
struct Value {
    bool isInt = false;
    int number = 0;
    std::string text;
};
using WaitingWrites = std::map<std::string, std::optional<Value>, std::less<>>;

bool IsLockCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Only these mean the file's bytes are bad; every other refusal (read-only,
// full, I/O, locked, no permission) says nothing about the save inside it.
bool IsDamageCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite says "disk I/O error" when a full disk stops it making or growing
// its log files; the system's error says what it was.
bool IsFullDisk(int code, int systemErrno) {
    int primary = code & 0xff;
    if (primary == SQLITE_FULL) return true;
    bool fromTheSystem = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
    return fromTheSystem && (systemErrno == ENOSPC || systemErrno == EDQUOT);
}

std::string Describe(int code, int systemErrno) {
    if (IsLockCode(code)) return "another program holds it locked";
    if (IsFullDisk(code, systemErrno)) return "the disk is full";
    return sqlite3_errstr(code);
}

// A WAL this long asks the checkpointer, and again each time it grows a
// quarter as much more. A short WAL keeps commits cheap too: SQLite finds a
// page's latest frame through a chain as long as the frames of that page. Writes
// coming faster than a checkpoint can finish (it fsyncs, they never wait for
// it) keep it from catching up: from SQLite's own length on, the writer
// checkpoints itself as SQLite would, so the WAL stays bounded.
constexpr int kCheckpointPages = 500;
constexpr int kCheckpointHardPages = 1000;

}  // namespace

struct PrefStore::Impl {
    std::shared_ptr<FolderLock> folderLock;  // first in, last out: held until the file is closed
    std::mutex mutex;
    std::string path;  // empty in memory
    Db db;
    Stmt select;
    Stmt upsert;
    Stmt erase;
    std::unique_ptr<PrefsCheckpointer> checkpointer;  // files only; stops before db closes
    int walPages = 0;  // after the last commit
    int checkpointAt = kCheckpointPages;
    int waitBudgetMs = kWriteWaitMs;  // read by the busy handler

    WaitingWrites waiting;
    Clock::time_point retryAt{};
    bool stalled = false;  // the refusal has been said
    // A store in memory because its file refused it at start, for a reason
    // that may pass (a full disk, a lock, an I/O error): every change waits,
    // and a retry that opens the file saves them there and goes on with it.
    std::string refusedPath;

    ~Impl() {
        if (waiting.empty() || !db) return;
        waitBudgetMs = kCloseWaitMs;
        Retry(true);
        if (!waiting.empty())
            log::Error(ErrorItem::PrefsChangesLost, {std::to_string(waiting.size()), path.empty() ? refusedPath : path});
    }

    // After each commit of this connection (in place of SQLite's own checkpoints).
    static int Committed(void* self, sqlite3* db, const char* name, int walPages) {
        auto* impl = static_cast<Impl*>(self);
        if (walPages < impl->walPages) impl->checkpointAt = kCheckpointPages;  // the WAL started over
        impl->walPages = walPages;
        if (walPages >= kCheckpointHardPages) {
            sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } else if (walPages >= impl->checkpointAt && impl->checkpointer) {
            impl->checkpointAt = walPages + kCheckpointPages / 4;
            impl->checkpointer->Request();
        }
        return SQLITE_OK;
    }

    static int WaitWhileBusy(void* self, int tries) {
        auto* impl = static_cast<Impl*>(self);
        if (tries * kBusyStepMs >= impl->waitBudgetMs) return 0;
        sqlite3_sleep(kBusyStepMs);
        return 1;
    }

    void WaitAtMost(int ms) { waitBudgetMs = ms; }

    // Runs one write statement; the SQLite result code. Texts are bound
    // without a copy: the step reads them, and StmtUse clears them after.
    int Apply(std::string_view key, const std::optional<Value>& value) {
        StmtUse use(value ? upsert.get() : erase.get());
        sqlite3_stmt* s = use.get();
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (value && value->isInt) {
            sqlite3_bind_text(s, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int(s, 3, value->number);
        } else if (value) {
            sqlite3_bind_text(s, 2, "text", -1, SQLITE_STATIC);
            sqlite3_bind_text64(s, 3, value->text.data(), value->text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        int rc = sqlite3_step(s);
        return rc == SQLITE_DONE ? rc : sqlite3_extended_errcode(db.get());
    }

    int SystemErrno() const { return sqlite3_system_errno(db.get()); }

    void Write(std::string_view key, std::optional<Value> value) {
        if (!db) return;
        WaitAtMost(kWriteWaitMs);
        if (waiting.empty() && refusedPath.empty()) {
            int rc = Apply(key, value);
            if (rc != SQLITE_DONE && MadeRoom(rc)) rc = Apply(key, value);
            if (rc == SQLITE_DONE) return;
            waiting.insert_or_assign(std::string(key), std::move(value));
            Refused(rc);
            return;
        }
        // Writes go out in one transaction once the file takes them again.
        waiting.insert_or_assign(std::string(key), std::move(value));
        Retry(false);
    }

    // SQLITE_OK, or the code that stopped the waiting writes (rolled back).
    int CommitWaiting() {
        int rc = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (auto it = waiting.begin(); rc == SQLITE_OK && it != waiting.end(); ++it)
            if (int step = Apply(it->first, it->second); step != SQLITE_DONE) rc = step;
        if (rc == SQLITE_OK) rc = sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return rc;
        rc = sqlite3_extended_errcode(db.get());
        if (!sqlite3_get_autocommit(db.get())) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    }

    // On a full disk the WAL itself is often what fills it, far short of the
    // length that asks the checkpointer. Copying it back and cutting it to
    // nothing gives the room back; true when it did, so the write is worth
    // one more try.
    bool MadeRoom(int code) {
        if (!IsFullDisk(code, SystemErrno()) || path.empty()) return false;
        int frames = 0, copied = 0;
        int rc = sqlite3_wal_checkpoint_v2(db.get(), "main", SQLITE_CHECKPOINT_TRUNCATE, &frames, &copied);
        return rc == SQLITE_OK && frames == copied;
    }

    void Retry(bool now) {
        if (waiting.empty() || (!now && Clock::now() < retryAt)) return;
        if (!refusedPath.empty() && !TakeRefusedFile()) return;
        int rc = CommitWaiting();
        if (rc != SQLITE_OK && MadeRoom(rc)) rc = CommitWaiting();
        if (rc != SQLITE_OK) {
            Refused(rc);
            return;
        }
        log::Info("prefs: " + path + " takes writes again; " + std::to_string(waiting.size()) +
                  " waiting changes saved");
        waiting.clear();
        stalled = false;
    }

    void Refused(int code) {
        retryAt = Clock::now() + (IsLockCode(code) ? kRetryAfterLock : kRetryAfterFailure);
        if (stalled) return;
        stalled = true;
        std::string why = Describe(code, SystemErrno());
        log::Error(ErrorItem::PrefsNotSavedForNow, {path, why});
    }

    const std::optional<Value>* FindWaiting(std::string_view key) const {
        auto it = waiting.find(key);
        return it == waiting.end() ? nullptr : &it->second;
    }

    // Steps the select for key (bound without a copy, as in Apply); true when a row is there.
    bool FindRow(sqlite3_stmt* s, std::string_view key) {
        WaitAtMost(kReadWaitMs);
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE)
            log::Error(ErrorItem::PrefsUnreadableKey, {Quoted(key), sqlite3_errmsg(db.get())});
        return false;
    }

    // Opens refusedPath (and sets it aside first if it is damaged now); true
    // when this store now writes to it, its waiting changes still to go.
    bool TakeRefusedFile();

    static bool RowHasType(sqlite3_stmt* s, std::string_view type) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        return text && type == text;
    }
};

namespace {

enum class Failure {
    None,
    Damaged,     // the file is there but cannot serve as our store
    Unwritable,  // the file may well be sound, but we may not or cannot write it
    CannotCreate // no file yet and none can be made here
};

struct Attempt {
    std::unique_ptr<PrefStore::Impl> impl;
    Failure failure = Failure::None;
    std::string problem;
    bool lasting = false;  // a refusal that no retry would change (a link, a table we cannot fill)
};

enum class Shape { Absent, Ours, Unfillable, Foreign };

// How "prefs"'s columns compare with ours: key (TEXT, the whole primary key),
// type (TEXT NOT NULL) and value (no type), found by name. A newer build may
// have added columns beside them: the table still reads and is kept. Our
// writes leave those columns to their defaults, so a column that must be
// given a value (NOT NULL, no default) makes a table this build cannot write.
Shape ColumnsShape(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    const char* sql =
        "SELECT name, upper(type), \"notnull\", pk, dflt_value IS NOT NULL FROM pragma_table_info('prefs')";
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return Shape::Foreign;
    Stmt s(raw);
    struct Column {
        std::string_view name;
        std::string_view type;
        int notNull;
        int pk;
    };
    constexpr Column ours[] = {{"key", "TEXT", 0, 1}, {"type", "TEXT", 1, 0}, {"value", "", 0, 0}};
    int found = 0;
    bool fillable = true;
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        auto text = [&](int i) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), i));
            return std::string_view(t ? t : "");
        };
        int notNull = sqlite3_column_int(s.get(), 2), pk = sqlite3_column_int(s.get(), 3);
        auto own = std::find_if(std::begin(ours), std::end(ours), [&](const Column& c) { return c.name == text(0); });
        if (own == std::end(ours)) {
            if (pk != 0) return Shape::Foreign;  // then our key is not the whole key
            if (notNull && !sqlite3_column_int(s.get(), 4)) fillable = false;
            continue;
        }
        if (text(1) != own->type || notNull != own->notNull || pk != own->pk) return Shape::Foreign;
        ++found;
    }
    if (found != std::ssize(ours)) return Shape::Foreign;
    return fillable ? Shape::Ours : Shape::Unfillable;
}

// What the file holds under the name "prefs"; reads only, so a foreign file stays as it was.
Shape PrefsShape(sqlite3* db) {
    std::optional<std::string> type =
        QueryText(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE");
    if (!type) return Shape::Absent;
    return *type == "table" ? ColumnsShape(db) : Shape::Foreign;
}

struct FileLook {
    bool exists = false;
    Failure failure = Failure::None;
    std::string problem;
    bool lasting = false;
};

// Looks at the file before SQLite does: SQLite would follow a link, block on a
// FIFO, or rewrite a stray journal next to a file that is no database at all.
FileLook LookAt(const std::string& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL
    FileLook look;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return look;
    look.exists = true;
    if (S_ISLNK(info.st_mode)) return {true, Failure::Unwritable, "it is a link, which is not followed, so the save it leads to was not read", true};
    if (!S_ISREG(info.st_mode)) return {true, Failure::Damaged, "not a regular file"};
    if (info.st_nlink > 1)
        return {true, Failure::Unwritable, "it has other hard links, which are not written through", true};
    for (const char* suffix : kCompanionSuffixes) {
        struct stat companion {};
        std::string name = path + suffix;
        if (::lstat(name.c_str(), &companion) == 0 && !S_ISREG(companion.st_mode))
            return {true, Failure::Unwritable, name + " is not a plain file"};
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {true, Failure::Unwritable, std::string("it cannot be read: ") + std::strerror(errno)};
    char head[sizeof kMagic] = {};
    ssize_t n = ::read(fd, head, sizeof head);
    int readErrno = errno;
    ::close(fd);
    if (n < 0) return {true, Failure::Unwritable, std::string("it cannot be read: ") + std::strerror(readErrno)};
    if (n == 0) return look;  // an empty file is a new database to SQLite
    if (static_cast<std::size_t>(n) < sizeof head || std::memcmp(head, kMagic, sizeof kMagic) != 0)
        return {true, Failure::Damaged, "not a database file"};
    return look;
}

bool Prepare(sqlite3* db, const char* sql, Stmt& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc == SQLITE_OK;
}

Failure Classify(int code, bool existed) {
    if (IsDamageCode(code)) return Failure::Damaged;
    if (!existed && (code & 0xff) == SQLITE_CANTOPEN) return Failure::CannotCreate;
    return Failure::Unwritable;
}

// Opens path (empty = in memory) and checks that it is a sound store of ours
// that this process may write.
Attempt TryOpen(const std::string& path, int waitMs) {
    Attempt a;
    FileLook look = path.empty() ? FileLook{} : LookAt(path);
    if (look.failure != Failure::None) {
        a.failure = look.failure;
        a.problem = look.problem;
        a.lasting = look.lasting;
        return a;
    }
    auto impl = std::make_unique<PrefStore::Impl>();
    impl->path = path;
    sqlite3* db = nullptr;
    std::vector<std::string> madeHere;  // companions SQLite may make on the way
    for (const char* suffix : kCompanionSuffixes)
        if (std::error_code ec; !path.empty() && !fs::exists(fs::symlink_status(path + suffix, ec)))
            madeHere.push_back(path + suffix);
    auto fail = [&](int code, std::string problem) {
        a.failure = Classify(code, look.exists);
        a.problem = std::move(problem);
        // A refused file is left as it was found: no stray log files beside it.
        impl->db.reset();
        std::error_code ec;
        for (const std::string& companion : madeHere) fs::remove(companion, ec);
        return std::move(a);
    };
    auto sqliteFailure = [&] {
        if (!db) return fail(SQLITE_NOMEM, "out of memory");
        int code = sqlite3_extended_errcode(db);
        return fail(code, IsFullDisk(code, sqlite3_system_errno(db)) ? "the disk is full" : sqlite3_errmsg(db));
    };

    if (!path.empty())
        if (int injected = g_failNextOpen.exchange(0)) return fail(injected, sqlite3_errstr(injected));
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW;
    int rc = sqlite3_open_v2(path.empty() ? ":memory:" : path.c_str(), &db, flags, nullptr);
    impl->db.reset(db);
    if (rc != SQLITE_OK) return sqliteFailure();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, &PrefStore::Impl::WaitWhileBusy, impl.get());
    impl->WaitAtMost(waitMs);
    if (!path.empty()) {
        if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");
        std::optional<std::string> check = QueryText(db, "PRAGMA quick_check");
        if (!check) return sqliteFailure();
        if (*check != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + OneLineForLog(*check));
    }
    // Checked before anything is written, so a foreign file is set aside untouched.
    Shape shape = PrefsShape(db);
    if (shape == Shape::Foreign) return fail(SQLITE_CORRUPT, "its prefs table has another shape");
    if (shape == Shape::Unfillable) {
        a.lasting = true;
        return fail(SQLITE_READONLY, "its prefs table has a column this build cannot fill");
    }
    if (!path.empty()) {
        if (!Exec(db, kSmallPages)) return sqliteFailure();
        std::optional<std::string> mode = QueryText(db, "PRAGMA journal_mode=WAL");
        if (!mode) return sqliteFailure();
        if (*mode != "wal") return fail(SQLITE_CANTOPEN, "cannot switch to WAL (journal mode " + *mode + ")");
        // NORMAL in WAL mode: a commit survives the app being killed, and no
        // fsync per write stalls the frame (a new best score is written on every
        // ring passed). Only a power cut may drop the last writes, never tear the file.
        if (!Exec(db, "PRAGMA synchronous=NORMAL")) return sqliteFailure();
    }
    if (!Exec(db, kCreatePrefsTable))
        return sqliteFailure();
    bool prepared =
        Prepare(db, "SELECT type, value FROM prefs WHERE key = ?1", impl->select) &&
        Prepare(db,
                "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                impl->upsert) &&
        Prepare(db, "DELETE FROM prefs WHERE key = ?1", impl->erase);
    if (!prepared) return sqliteFailure();
    if (!path.empty()) {
#if !defined(__EMSCRIPTEN__)  // the browser has no threads: there the hard length checkpoints inline
        impl->checkpointer = std::make_unique<PrefsCheckpointer>(path);
#endif
        sqlite3_wal_hook(db, &PrefStore::Impl::Committed, impl.get());  // replaces the auto-checkpoint
    }
    impl->WaitAtMost(kWriteWaitMs);
    a.impl = std::move(impl);
    return a;
}

std::unique_ptr<PrefStore::Impl> MemoryImpl() {
    Attempt a = TryOpen("", 0);
    if (a.impl) return std::move(a.impl);
    log::Error(ErrorItem::PrefsNoMemoryStore, {a.problem});
    return std::make_unique<PrefStore::Impl>();  // no database: reads give defaults
}

std::string Values(std::size_t n) { return std::to_string(n) + (n == 1 ? " saved value" : " saved values"); }

// The file's store, or why there is none and what the file still holds.
struct Opened {
    std::unique_ptr<PrefStore::Impl> impl;
    std::string why;
    bool retry = false;          // the refusal may pass
    std::vector<SavedRow> rows;  // read only when asked for
};

// Opens path as a store, or sets a damaged file aside for a fresh store with
// every row that still reads (one error line says so). A file refused for
// another reason is left exactly as it is; its rows are read when readRows.
Opened OpenOrRescue(const std::string& path, int waitMs, bool readRows) {
    Opened out;
    Attempt first = TryOpen(path, waitMs);
    if (first.impl) {
        out.impl = std::move(first.impl);
        return out;
    }
    out.retry = !first.lasting;
    if (first.failure == Failure::CannotCreate) {
        out.why = "cannot create " + path + " (" + first.problem + ")";
        return out;
    }
    if (first.failure == Failure::Unwritable) {
        if (readRows) out.rows = ReadSavedRows(path);
        out.why = path + " cannot be written (" + first.problem + "); the file is left as it is";
        return out;
    }
    out.rows = ReadSavedRows(path);
    std::string why;
    std::optional<Rescued> rescued = Rescue(path, out.rows, why);
    if (!rescued) {
        out.why = path + " is damaged (" + first.problem + ") and cannot be set aside (" + why + ")";
        return out;
    }
    Attempt fresh = TryOpen(path, waitMs);
    if (!fresh.impl) {
        out.why = path + " was damaged (" + first.problem + "), set aside as " + rescued->aside +
                  ", and the fresh file made in its place cannot be opened (" + fresh.problem + ")";
        return out;
    }
    log::Error(ErrorItem::PrefsDamagedSetAside, {path, first.problem, rescued->aside, Values(rescued->carried)});
    out.impl = std::move(fresh.impl);
    return out;
}

}  // namespace

bool PrefStore::Impl::TakeRefusedFile() {
    Opened opened = OpenOrRescue(refusedPath, waitBudgetMs, false);
    if (!opened.impl) {
        retryAt = Clock::now() + kRetryAfterFailure;
        return false;
    }
    Impl& file = *opened.impl;
    // This store goes on with the file's connection; its callbacks come here.
    sqlite3_busy_handler(file.db.get(), &WaitWhileBusy, this);
    sqlite3_wal_hook(file.db.get(), &Committed, this);
    select = std::move(file.select);  // the statements of the memory store go before it does
    upsert = std::move(file.upsert);
    erase = std::move(file.erase);
    checkpointer = std::move(file.checkpointer);
    db = std::move(file.db);
    path = std::move(file.path);
    refusedPath.clear();
    return true;
}

namespace {
// Changes by key, the keys spread over a few counters by their hash, and the
// stores opened or closed, which may change every key.
std::array<std::atomic<std::uint64_t>, 64> g_keyChanges{};
std::atomic<std::uint64_t> g_storeChanges{0};
std::atomic<std::uint64_t>& CounterOf(std::string_view key) {
    return g_keyChanges[std::hash<std::string_view>{}(key) % g_keyChanges.size()];
}
void CountChange(std::string_view key) { CounterOf(key).fetch_add(1, std::memory_order_relaxed); }
void CountStoreChange() { g_storeChanges.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

std::uint64_t PrefStore::ChangeCount(std::string_view key) {
    return g_storeChanges.load(std::memory_order_relaxed) + CounterOf(key).load(std::memory_order_relaxed);
}

PrefStore::PrefStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { CountStoreChange(); }
PrefStore::~PrefStore() { CountStoreChange(); }

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
    return std::unique_ptr<PrefStore>(new PrefStore(MemoryImpl()));
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const std::string path = (fs::path(dataDir) / kPrefsFileName).string();
    auto make = [](std::unique_ptr<Impl> impl) { return std::unique_ptr<PrefStore>(new PrefStore(std::move(impl))); };
    // The game plays on with what the file held.
    auto inMemory = [&](const std::vector<SavedRow>& rows, const std::string& why) {
        std::unique_ptr<Impl> impl = MemoryImpl();
        std::size_t carried = CarryRows(impl->db.get(), rows).value_or(0);
        log::Error(ErrorItem::PrefsProgressNotSaved, {why, Values(carried)});
        return make(std::move(impl));
    };

    RemoveLeftCopies();
    std::shared_ptr<FolderLock> folderLock;
    if (FolderLock::Acquire(dataDir, folderLock) == FolderLock::Result::Taken)
        return inMemory(ReadSavedRows(path), "another copy of the game is playing from " + dataDir +
                                                 ", and " + path + " is left to it");

    if (std::optional<std::string> aside = FinishInterruptedRescue(path))
        log::Error(ErrorItem::PrefsSetAsideInterrupted, {path, *aside});
    Opened opened = OpenOrRescue(path, kOpenWaitMs, true);
    if (opened.impl) {
        opened.impl->folderLock = std::move(folderLock);
        return make(std::move(opened.impl));
    }
    if (!opened.retry) return inMemory(opened.rows, opened.why);
    std::unique_ptr<Impl> impl = MemoryImpl();
    std::size_t carried = CarryRows(impl->db.get(), opened.rows).value_or(0);
    log::Error(ErrorItem::PrefsRefusedForNow, {opened.why, Values(carried)});
    impl->refusedPath = path;
    impl->folderLock = std::move(folderLock);
    return make(std::move(impl));
}

bool PrefStore::InMemory() const { return impl_->path.empty(); }
const std::string& PrefStore::FilePath() const { return impl_->path; }

bool PrefStore::HasKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    if (const std::optional<Value>* waiting = impl_->FindWaiting(key)) return waiting->has_value();
    if (!impl_->db) return false;
    StmtUse use(impl_->select.get());
    return impl_->FindRow(use.get(), key);
}

int PrefStore::GetInt(std::string_view key, int def) {
    std::lock_guard lock(impl_->mutex);
    if (const std::optional<Value>* waiting = impl_->FindWaiting(key))
        return *waiting && (*waiting)->isInt ? (*waiting)->number : def;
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
    if (const std::optional<Value>* waiting = impl_->FindWaiting(key))
        return *waiting && !(*waiting)->isInt ? (*waiting)->text : def;
    if (!impl_->db) return def;
    StmtUse use(impl_->select.get());
    sqlite3_stmt* s = use.get();
    if (!impl_->FindRow(s, key) || !Impl::RowHasType(s, "text") || sqlite3_column_type(s, 1) == SQLITE_NULL)
        return def;
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
}

std::vector<PrefEntry> PrefStore::Entries() {
    std::vector<std::string> keys;
    {
        std::lock_guard lock(impl_->mutex);
        for (const auto& [key, value] : impl_->waiting) keys.push_back(key);
        sqlite3_stmt* raw = nullptr;
        if (impl_->db && sqlite3_prepare_v2(impl_->db.get(), "SELECT key FROM prefs", -1, &raw, nullptr) == SQLITE_OK) {
            Stmt all(raw);
            impl_->WaitAtMost(kReadWaitMs);
            while (sqlite3_step(all.get()) == SQLITE_ROW)
                if (auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 0)))
                    keys.emplace_back(text, static_cast<std::size_t>(sqlite3_column_bytes(all.get(), 0)));
        }
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // Each read as the game would read it; a value is an int when GetInt finds one.
    std::vector<PrefEntry> entries;
    constexpr int kAbsent = std::numeric_limits<int>::min();
    for (std::string& key : keys) {
        if (!HasKey(key)) continue;
        PrefEntry entry;
        entry.key = key;
        int number = GetInt(key, kAbsent);
        if (number != kAbsent || GetInt(key, kAbsent + 1) == kAbsent) {
            entry.isInt = true;
            entry.number = number;
        } else {
            std::string absent(1, '\0');
            entry.text = GetString(key, absent);
            if (entry.text == absent && GetString(key, "") != absent) continue;  // neither type reads
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void PrefStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(impl_->mutex);
    impl_->Write(key, Value{true, value, {}});
    CountChange(key);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(impl_->mutex);
    impl_->Write(key, Value{false, 0, std::string(value)});
    CountChange(key);
}

void PrefStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    impl_->Write(key, std::nullopt);
    CountChange(key);
}

void PrefStore::SaveWaiting(bool now) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->db) return;
    impl_->WaitAtMost(kWriteWaitMs);
    impl_->Retry(now);
}

bool PrefStore::HasWaitingWrites() {
    std::lock_guard lock(impl_->mutex);
    return !impl_->waiting.empty();
}

void FailNextPrefsOpenForTests(int sqliteResultCode) { g_failNextOpen = sqliteResultCode; }

// ---- process-wide facade ----

PrefStore& Prefs::Get() {
    return Service<PrefStore>::GetOrInstall([] {
        log::Info("prefs: no preference store installed; using an in-memory store");
        return PrefStore::OpenInMemory();
    });
}

void Prefs::SaveWaiting(bool now) {
    if (PrefStore* store = Service<PrefStore>::Get()) store->SaveWaiting(now);
}

}  // namespace kel
