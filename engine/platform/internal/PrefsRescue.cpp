#include "engine/platform/internal/PrefsRescue.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kel::platform_internal {
namespace {

std::string ColumnText(sqlite3_stmt* s, int i) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, i))) : std::string();
}

// Collects rows from a scan until it ends or meets damage; false when it met damage.
bool Scan(sqlite3_stmt* s, bool withRowid, std::map<sqlite3_int64, SavedRow>& rows, sqlite3_int64& order) {
    int first = withRowid ? 1 : 0;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        sqlite3_int64 id = withRowid ? sqlite3_column_int64(s, 0) : order++;
        if (rows.count(id)) return true;  // the other scan got here already
        if (sqlite3_column_type(s, first) == SQLITE_NULL || sqlite3_column_type(s, first + 1) == SQLITE_NULL) continue;
        rows.emplace(id, SavedRow{ColumnText(s, first), ColumnText(s, first + 1),
                                  SqlValue(sqlite3_value_dup(sqlite3_column_value(s, first + 2)))});
    }
    return rc == SQLITE_DONE;
}

// Every prefs row the open file gives; nullopt when it has no prefs rows to give at all.
std::optional<std::vector<SavedRow>> ReadRows(sqlite3* db) {
    std::map<sqlite3_int64, SavedRow> rows;
    sqlite3_int64 order = 0;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT rowid, key, type, value FROM prefs ORDER BY rowid", -1, &raw, nullptr) ==
        SQLITE_OK) {
        Stmt forward(raw);
        // A damaged page stops a scan: come from the other end to get the rows behind it.
        if (!Scan(forward.get(), true, rows, order) &&
            sqlite3_prepare_v2(db, "SELECT rowid, key, type, value FROM prefs ORDER BY rowid DESC", -1, &raw,
                               nullptr) == SQLITE_OK) {
            Stmt backward(raw);
            Scan(backward.get(), true, rows, order);
        }
    } else if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &raw, nullptr) == SQLITE_OK) {
        Stmt plain(raw);  // a view or a table without rowids
        Scan(plain.get(), false, rows, order);
    } else {
        return std::nullopt;
    }
    std::vector<SavedRow> out;
    out.reserve(rows.size());
    for (auto& [id, row] : rows) out.push_back(std::move(row));
    return out;
}

// "file:" address of a path, escaped so no character of it reads as a parameter.
std::string FileUri(const std::string& path, const char* parameters) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?" + parameters;
}

std::optional<std::vector<SavedRow>> ReadRowsAt(const std::string& uri, int flags) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &raw, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return std::nullopt;
    sqlite3_busy_timeout(raw, kOpenWaitMs);
    // Lets a file cut short open at all: its first pages still hold rows.
    Exec(raw, "PRAGMA writable_schema=ON");
    return ReadRows(raw);
}

bool CopyRegularFile(const std::string& from, const std::string& to) {
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::error_code ec;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

constexpr const char* kCopyFolderPrefix = "kelvorin-prefs-";
// A copy's folder lives for milliseconds; one this old was left by a run that
// was killed (its lock, held while it is used, is free then too).
constexpr auto kLeftCopyAge = std::chrono::minutes(1);

// A copy of the file and its log in a private folder, where SQLite may make
// what it needs to read them: for a folder that cannot be written.
std::optional<std::vector<SavedRow>> ReadRowsOfCopy(const std::string& path) {
    std::error_code ec;
    std::string name = kCopyFolderPrefix;
    name += "XXXXXX";  // appended, not `std::string(...) + "..."`, which GCC 12 misreads (-Warray-bounds)
    std::string pattern = (fs::temp_directory_path(ec) / name).string();
    if (ec || !::mkdtemp(pattern.data())) return std::nullopt;
    int lock = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (lock >= 0) ::flock(lock, LOCK_EX);
    std::string copy = pattern + "/" + kPrefsFileName;
    std::optional<std::vector<SavedRow>> rows;
    if (CopyRegularFile(path, copy)) {
        CopyRegularFile(path + "-wal", copy + "-wal");
        rows = ReadRowsAt(FileUri(copy, "mode=rw"), SQLITE_OPEN_READWRITE);
    }
    fs::remove_all(pattern, ec);
    if (lock >= 0) ::close(lock);
    return rows;
}

std::string LocalTimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}


// ---- setting a damaged file aside ----

// A fresh store is built under the first name and renamed to the second once
// it is whole and synced.
constexpr const char* kBuildingSuffix = ".rescue";
constexpr const char* kWholeSuffix = ".rescued";

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool Sync(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// A rename is only kept through a power cut once its folder is synced.
void SyncFolderOf(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    Sync(folder.empty() ? "." : folder.string(), O_RDONLY | O_DIRECTORY);
}

void RemoveHalfBuilt(const std::string& path) {
    std::error_code ec;
    const std::string building = path + kBuildingSuffix;
    fs::remove(building, ec);
    for (const char* suffix : kCompanionSuffixes) fs::remove(building + suffix, ec);
}

// Makes a store holding rows at file, in rollback mode so that nothing but the
// file is left once it is closed (the store switches it to WAL when it opens
// it); how many rows went in, or nullopt (with why) when it was not made whole.
std::optional<std::size_t> BuildStore(const std::string& file, const std::vector<SavedRow>& rows, std::string& why) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    Db db(raw);
    auto failed = [&]() -> std::optional<std::size_t> {
        why = raw ? sqlite3_errmsg(raw) : "out of memory";
        return std::nullopt;
    };
    if (rc != SQLITE_OK) return failed();
    if (!Exec(raw, kSmallPages) || !Exec(raw, "PRAGMA journal_mode=DELETE") || !Exec(raw, "PRAGMA synchronous=FULL") ||
        !Exec(raw, kCreatePrefsTable))
        return failed();
    std::optional<std::size_t> carried = CarryRows(raw, rows);
    if (!carried) return failed();
    db.reset();
    if (!Sync(file, O_RDWR)) {
        why = std::string("cannot sync ") + file + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return carried;
}

// Where the damaged file goes: the name a swap that was stopped halfway has
// already given it (a second hard link to it), else a new "<path>.damaged-<time>[-n]".
struct AsideName {
    std::string name;
    bool linked = false;
};

AsideName ChooseAsideName(const std::string& path) {
    struct stat damaged {};
    if (::lstat(path.c_str(), &damaged) == 0 && S_ISREG(damaged.st_mode) && damaged.st_nlink > 1) {
        const std::string prefix = fs::path(path).filename().string() + ".damaged-";
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path(), ec)) {
            struct stat other {};
            std::string name = entry.path().string();
            if (entry.path().filename().string().starts_with(prefix) && ::lstat(name.c_str(), &other) == 0 &&
                other.st_dev == damaged.st_dev && other.st_ino == damaged.st_ino)
                return {name, true};
        }
    }
    const std::string base = path + ".damaged-" + LocalTimeStamp();
    std::string aside = base;
    auto taken = [](const std::string& name) {
        if (Exists(name)) return true;
        for (const char* suffix : kCompanionSuffixes)
            if (Exists(name + suffix)) return true;
        return false;
    };
    for (int n = 1; taken(aside); ++n) aside = base + "-" + std::to_string(n);
    return {aside, false};
}

// Puts the whole fresh store in the damaged file's place, the damaged file
// and its companions aside. The damaged file gets its second name first, by
// a hard link, so the fresh one replaces it in one rename; where no link can
// be made (a folder, a file system without them) it is renamed, and a kill
// before the fresh one follows leaves no save, which the next start finishes
// from the whole fresh store.
std::optional<std::string> SwapIn(const std::string& path, std::string& why) {
    const std::string whole = path + kWholeSuffix;
    AsideName aside = ChooseAsideName(path);
    bool kept = aside.linked || !Exists(path) || ::link(path.c_str(), aside.name.c_str()) == 0;
    // A stale WAL must never meet the fresh file: SQLite would replay it into it.
    for (const char* suffix : kCompanionSuffixes) {
        std::string companion = path + suffix;
        if (!Exists(companion) || ::rename(companion.c_str(), (aside.name + suffix).c_str()) == 0) continue;
        std::error_code ec;
        if (fs::remove(companion, ec); ec) {
            why = "cannot move " + companion + " aside: " + ec.message();
            return std::nullopt;
        }
    }
    if (!kept && ::rename(path.c_str(), aside.name.c_str()) != 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    if (::rename(whole.c_str(), path.c_str()) != 0) {
        why = std::string("cannot rename ") + whole + ": " + std::strerror(errno);
        return std::nullopt;
    }
    SyncFolderOf(path);
    return aside.name;
}

}  // namespace

// Through a private copy, then read-only in place, then as an unchanging file
// (without its log).
std::vector<SavedRow> ReadSavedRows(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    if (auto rows = ReadRowsOfCopy(path)) return std::move(*rows);
    if (auto rows = ReadRowsAt(FileUri(path, "mode=ro"), SQLITE_OPEN_READONLY)) return std::move(*rows);
    if (auto rows = ReadRowsAt(FileUri(path, "immutable=1"), SQLITE_OPEN_READONLY)) return std::move(*rows);
    return {};
}

std::optional<std::size_t> CarryRows(sqlite3* db, const std::vector<SavedRow>& rows) {
    if (!db) return std::nullopt;
    if (rows.empty()) return 0;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &raw,
                           nullptr) != SQLITE_OK)
        return std::nullopt;
    Stmt insert(raw);
    if (!Exec(db, "BEGIN")) return std::nullopt;
    std::size_t carried = 0;
    for (const SavedRow& row : rows) {
        StmtUse use(insert.get());
        sqlite3_bind_text64(use.get(), 1, row.key.data(), row.key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        sqlite3_bind_text64(use.get(), 2, row.type.data(), row.type.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        sqlite3_bind_value(use.get(), 3, row.value.get());
        if (sqlite3_step(use.get()) == SQLITE_DONE) ++carried;
    }
    if (!Exec(db, "COMMIT")) {
        Exec(db, "ROLLBACK");
        return std::nullopt;
    }
    return carried;
}

std::optional<Rescued> Rescue(const std::string& path, const std::vector<SavedRow>& rows, std::string& why) {
    const std::string building = path + kBuildingSuffix, whole = path + kWholeSuffix;
    RemoveHalfBuilt(path);
    std::optional<std::size_t> carried = BuildStore(building, rows, why);
    if (carried && ::rename(building.c_str(), whole.c_str()) != 0) {
        why = std::string("cannot rename ") + building + ": " + std::strerror(errno);
        carried.reset();
    }
    if (!carried) {
        RemoveHalfBuilt(path);
        return std::nullopt;
    }
    SyncFolderOf(path);
    std::optional<std::string> aside = SwapIn(path, why);
    if (!aside) return std::nullopt;
    return Rescued{*aside, *carried};
}

void RemoveLeftCopies() {
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) return;
    const auto oldest = std::chrono::system_clock::now() - kLeftCopyAge;
    for (const auto& entry : fs::directory_iterator(temp, fs::directory_options::skip_permission_denied, ec)) {
        if (!entry.path().filename().string().starts_with(kCopyFolderPrefix)) continue;
        std::string folder = entry.path().string();
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) continue;
        if (std::chrono::system_clock::from_time_t(info.st_mtime) > oldest) continue;
        int lock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (lock < 0) continue;
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0) fs::remove_all(folder, ec);
        ::close(lock);
    }
}

std::optional<std::string> FinishInterruptedRescue(const std::string& path) {
    RemoveHalfBuilt(path);
    if (!Exists(path + kWholeSuffix)) return std::nullopt;
    std::string why;
    return SwapIn(path, why);
}

}  // namespace kel::platform_internal
