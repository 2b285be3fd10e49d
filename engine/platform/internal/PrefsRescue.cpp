#include "engine/platform/internal/PrefsRescue.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <system_error>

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

// A copy of the file and its log in a private folder, where SQLite may make
// what it needs to read them: for a folder that cannot be written.
std::optional<std::vector<SavedRow>> ReadRowsOfCopy(const std::string& path) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "kelvorin-prefs-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) return std::nullopt;
    std::string copy = pattern + "/" + kPrefsFileName;
    std::optional<std::vector<SavedRow>> rows;
    if (CopyRegularFile(path, copy)) {
        CopyRegularFile(path + "-wal", copy + "-wal");
        rows = ReadRowsAt(FileUri(copy, "mode=rw"), SQLITE_OPEN_READWRITE);
    }
    fs::remove_all(pattern, ec);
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

std::size_t CarryRows(sqlite3* db, const std::vector<SavedRow>& rows) {
    if (!db || rows.empty()) return 0;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &raw,
                           nullptr) != SQLITE_OK)
        return 0;
    Stmt insert(raw);
    Exec(db, "BEGIN");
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
        return 0;
    }
    return carried;
}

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

}  // namespace kel::platform_internal
