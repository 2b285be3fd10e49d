#include "engine/platform/PrefStore.h"

#include "engine/core/Log.h"
#include "tests/platform/PrefFiles.h"
#include "tests/platform/ScopedEnv.h"
#include "shared/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kel {
namespace {

using testing::RawExec;
using testing::ReadFile;
using testing::SetAsideFiles;
using testing::TempDir;
using testing::WriteFile;

class PrefStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    // Tests damage and compare this file directly, so the name has to match the one the store
    // picks; the first test checks that against FilePath().
    std::string DbPath() const { return dir / "prefs.db"; }
};

TEST_F(PrefStoreTest, ValuesRoundTripThroughTheFile) {
    const std::string chinese = "最高Level：";
    // The explicit length keeps what follows the NUL; built from the literal alone, the string
    // would stop after "a".
    const std::string withNul("a\0b", 3);
    {
        // The inner block destroys this store before the second one opens, so the later reads
        // depend on the file.
        auto store = PrefStore::Open(dir.Path());
        ASSERT_FALSE(store->InMemory());
        EXPECT_EQ(store->FilePath(), DbPath());
        // Both ends of int are tried because a range check on reading could go wrong there. The
        // loop leaves INT_MIN in "n", the value expected after reopening.
        for (int v : {0, 1, -1, INT_MAX, INT_MIN}) {
            store->SetInt("n", v);
            EXPECT_EQ(store->GetInt("n", 42), v);
        }
        store->SetString("zh", chinese);
        store->SetString("empty", "");
        store->SetString("nul", withNul);
        store->SetInt("", 5);  // the empty key is a key like any other
    }
    auto reopened = PrefStore::Open(dir.Path());
    EXPECT_EQ(reopened->GetInt("n", 42), INT_MIN);
    EXPECT_EQ(reopened->GetString("zh", "x"), chinese);
    // An empty string is a stored value: HasKey sees it, and GetString returns it in place of the
    // default "x".
    EXPECT_TRUE(reopened->HasKey("empty"));
    EXPECT_EQ(reopened->GetString("empty", "x"), "");
    EXPECT_EQ(reopened->GetString("nul", "x"), withNul);
    EXPECT_EQ(reopened->GetInt("", 0), 5);
}

TEST_F(PrefStoreTest, MissingKeysReadTheDefaultAndDeleteRemoves) {
    auto store = PrefStore::Open(dir.Path());
    EXPECT_FALSE(store->HasKey("sound"));
    EXPECT_EQ(store->GetInt("sound", 1), 1);
    EXPECT_EQ(store->GetString("loninTime", "0"), "0");

    store->SetInt("sound", 0);
    EXPECT_TRUE(store->HasKey("sound"));
    store->DeleteKey("sound");
    EXPECT_FALSE(store->HasKey("sound"));
    // The deleted value was 0 and the default is 1, so reading 1 shows that the row is gone and
    // not still being served.
    EXPECT_EQ(store->GetInt("sound", 1), 1);
    store->DeleteKey("never-there");  // harmless
}

TEST_F(PrefStoreTest, OtherTypeReadsAsDefault) {
    auto store = PrefStore::Open(dir.Path());
    store->SetInt("k", 7);
    EXPECT_EQ(store->GetString("k", "def"), "def");
    store->SetString("k", "7");  // a set replaces the type too
    // The text is "7", which could be parsed, yet GetInt gives -1: a value is not converted from
    // one type to the other.
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k", "def"), "7");
    store->SetInt("k", 8);
    EXPECT_EQ(store->GetInt("k", -1), 8);
    EXPECT_EQ(store->GetString("k", "def"), "def");
}

TEST_F(PrefStoreTest, RowsWrittenByOthersReadSafely) {
    { auto store = PrefStore::Open(dir.Path()); }
    // The store opened and closed above is there to create the prefs table. These rows rely on its
    // column order: key, type, value. 4294967296 is 2^32, so cutting it down to 32 bits would give
    // 0, not the default -5 expected below.
    RawExec(DbPath(),
            "INSERT INTO prefs VALUES('textInInt', 'int', 'abc');"
            "INSERT INTO prefs VALUES('tooBig', 'int', 4294967296);"
            "INSERT INTO prefs VALUES('nullText', 'text', NULL);"
            "INSERT INTO prefs VALUES('oddType', 'float', 1);"
            "INSERT INTO prefs VALUES('intAsText', 'text', 12);");
    auto store = PrefStore::Open(dir.Path());
    for (const char* key : {"textInInt", "tooBig", "nullText", "oddType"}) {
        SCOPED_TRACE(key);
        // A row that neither getter can use still counts as present, so HasKey returning true does
        // not promise a usable value.
        EXPECT_TRUE(store->HasKey(key));
        EXPECT_EQ(store->GetInt(key, -5), -5);
        EXPECT_EQ(store->GetString(key, "def"), "def");
    }
    // A number filed under the text type is the one odd row that does read: it comes back as its
    // digits.
    EXPECT_EQ(store->GetString("intAsText", "def"), "12");
}

TEST_F(PrefStoreTest, KeysAreDataNotSql) {
    auto store = PrefStore::Open(dir.Path());
    // Pasted into a statement, the quote would end the literal after "x" and the rest would run as
    // SQL. The HasKey("x") check below catches a key cut off at that quote.
    const std::string nasty = "x'); DROP TABLE prefs; --";
    store->SetString(nasty, "still here");
    store->SetInt("other", 3);
    EXPECT_EQ(store->GetString(nasty, ""), "still here");
    EXPECT_EQ(store->GetInt("other", 0), 3);
    EXPECT_FALSE(store->HasKey("x"));
}

// Both stores hold the same file open, and a change is made through each in turn, so neither may
// answer from values it read earlier.
TEST_F(PrefStoreTest, WritesAreVisibleToASecondStoreAtOnce) {
    auto first = PrefStore::Open(dir.Path());
    auto second = PrefStore::Open(dir.Path());
    EXPECT_EQ(second->GetInt("tLevel", 1), 1);  // a read before the write must not pin an old view
    first->SetInt("tLevel", 4);
    EXPECT_EQ(second->GetInt("tLevel", 1), 4);
    second->SetString("playeritem", "0;1;");
    EXPECT_EQ(first->GetString("playeritem", "0"), "0;1;");
    first->DeleteKey("playeritem");
    EXPECT_FALSE(second->HasKey("playeritem"));
}

// The file must stay readable with the stock sqlite3 tool, while the game has it open.
TEST_F(PrefStoreTest, FileIsReadableWithTheSqliteTool) {
    // The shell's lookup exits non-zero when the tool is not installed; such a machine skips the
    // test and does not fail it.
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 tool";
    auto store = PrefStore::Open(dir.Path());
    store->SetInt("sound", 1);
    store->SetString("loninTime", "2026-03-07");

    auto query = [&](const std::string& sql) {
        // The shell sees the path in single quotes and the SQL in double quotes, so neither may
        // contain its own kind of quote.
        std::string command = "sqlite3 -readonly '" + DbPath() + "' \"" + sql + "\"";
        std::string out;
        if (std::FILE* p = ::popen(command.c_str(), "r")) {
            char buf[256];
            while (std::fgets(buf, sizeof buf, p)) out += buf;
            ::pclose(p);
        }
        // A failed popen leaves this empty, which then fails the comparison at the caller.
        return out;
    };
    // The tool separates columns with a bar and ends each row with a newline. The typeof column
    // shows that an int is stored as an SQLite integer and not as digits, and ORDER BY makes the
    // row order fixed.
    EXPECT_EQ(query("SELECT key, type, typeof(value), value FROM prefs ORDER BY key"),
              "loninTime|text|text|2026-03-07\nsound|int|integer|1\n");
    // WAL mode is recorded in the database file, so a separate read-only connection reports it
    // too.
    EXPECT_EQ(query("PRAGMA journal_mode"), "wal\n");
}

// ---- the WAL ----

// What prefs.db alone says "n" is, as a copy without its WAL would read it:
// what checkpoints have carried into the file so far. -1 while unreadable.
int CheckpointedValue(const TempDir& dir) {
    // SQLite looks for a WAL beside the database under a matching name, so copying prefs.db alone
    // to another folder leaves the WAL's content out.
    TempDir copy;
    std::error_code ec;
    fs::copy_file(dir / "prefs.db", copy / "prefs.db", ec);
    if (ec) return -1;
    sqlite3* db = nullptr;
    int value = -1;
    // Opened for writing although only read: a database in WAL mode needs companion files beside
    // it, and the copy's folder has none yet.
    if (sqlite3_open_v2((copy / "prefs.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // A copy taken before the table reached the file fails to prepare, and one without the row
        // gives no SQLITE_ROW. Both leave the value at -1.
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'n'", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            value = sqlite3_column_int(s, 0);
        // Finalizing comes before the close, which refuses while a statement is open. A null
        // statement, left by a failed prepare, is accepted.
        sqlite3_finalize(s);
    }
    // Outside the success branch because a failed open can still hand back a handle that has to be
    // closed.
    sqlite3_close(db);
    return value;
}

// A long WAL is carried into the file while the game goes on, with no write
// waiting for it and no write needed after it.
TEST_F(PrefStoreTest, LongWalIsCheckpointedWithoutTheWriter) {
    auto store = PrefStore::Open(dir.Path());
    constexpr int kWrites = 700;
    for (int i = 1; i <= kWrites; ++i) store->SetInt("n", i);
    int checkpointed = -1;
    // Polls for up to about five seconds (500 tries, 10 ms apart) and writes nothing meanwhile, so
    // a checkpoint that waited for another write would be noticed.
    for (int tries = 0; tries < 500 && checkpointed < 0; ++tries) {
        checkpointed = CheckpointedValue(dir);
        if (checkpointed < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Anything from 1 to 700 will do, since a checkpoint may have run before the last write. The
    // store itself must still give 700, wherever that value lies.
    EXPECT_GT(checkpointed, 0) << "the WAL was never carried into the file";
    EXPECT_EQ(store->GetInt("n", 0), kWrites);
}

// Writes faster than a checkpoint finishes: the WAL still stays bounded.
TEST_F(PrefStoreTest, WalStaysBoundedUnderConstantWrites) {
    auto store = PrefStore::Open(dir.Path());
    for (int i = 1; i <= 5000; ++i) {
        store->SetInt("n", i);
        // A game's writes come seconds apart; these come microseconds apart, so
        // the checkpoint's thread is given a moment now and then, or a loaded
        // machine that schedules it late lets the WAL outgrow any bound.
        if (i % 250 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    std::string pageSize;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &s, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        pageSize = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    // Well under the 5000 frames of a WAL never carried back (a page and a 24-byte header each).
    const std::uintmax_t bound = 2000 * (std::stoul(pageSize) + 24) + 32;
    EXPECT_LE(fs::file_size(DbPath() + "-wal"), bound);
    // A write the checkpoint held back past its wait is kept in memory until
    // the store takes writes again, at the latest when it closes.
    EXPECT_EQ(store->GetInt("n", 0), 5000);
    store.reset();
    EXPECT_EQ(PrefStore::Open(dir.Path())->GetInt("n", 0), 5000);
}

// ---- damaged files ----

std::string RandomBytes(std::size_t n) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(1234);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

// A real store with enough rows to span many pages.
void MakeFullStore(const std::string& dir) {
    // The store closes on return, which lets SQLite bring the WAL into prefs.db before a caller
    // damages that file. The values alone are 400 * 200 = 80,000 bytes, more than nineteen pages
    // of 4096.
    auto store = PrefStore::Open(dir);
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
}

// Lowers the cell count of a table leaf page in the middle of the file by one:
// the file still opens and every other row reads, but the integrity check
// answers with problem rows rather than an error.
void MiscountCellsOfOneLeaf(const std::string& db) {
    std::string bytes = ReadFile(db);
    // Taken as given, not read from the header; with another page size the offsets below would
    // miss the page starts.
    const std::size_t pageSize = 4096;
    int leavesSeen = 0;
    // Starts at the second page because the first one begins with the file header. The condition
    // admits only whole pages, so the header bytes read below are in range.
    for (std::size_t page = 1; (page + 1) * pageSize <= bytes.size(); ++page) {
        std::size_t at = page * pageSize;
        // 0x0D marks a table leaf in SQLite's format. The count rises only on such pages, so the
        // third leaf is the one changed and the earliest rows stay clear of the damage.
        if (static_cast<unsigned char>(bytes[at]) != 0x0D || ++leavesSeen < 3) continue;
        // The cell count is two bytes, high byte first, and char may be signed, hence the casts. A
        // count of 18 is stored as 00 12 and goes back as 00 11.
        int cells = (static_cast<unsigned char>(bytes[at + 3]) << 8) | static_cast<unsigned char>(bytes[at + 4]);
        ASSERT_GT(cells, 1);
        bytes[at + 3] = static_cast<char>((cells - 1) >> 8);
        bytes[at + 4] = static_cast<char>((cells - 1) & 0xff);
        WriteFile(db, bytes);
        return;
    }
    FAIL() << "no table leaf page to miscount";
}

struct DamageCase {
    // Also becomes the test's suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::function<void(const std::string& dir, const std::string& db)> damage;
    bool rowsStillRead = false;  // the rows before the damage are carried over
};

// GoogleTest finds this by argument lookup and prints the name in place of the object's raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedFileTest : public PrefStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsSetAsideAndAFreshStoreMade) {
    GetParam().damage(dir.Path(), DbPath());
    // The damage may have left a directory under this name; then there are no bytes to compare and
    // only the setting aside is checked.
    const bool wasFile = fs::is_regular_file(DbPath());
    const std::string before = wasFile ? ReadFile(DbPath()) : "";

    LogCapture log;
    auto store = PrefStore::Open(dir.Path());
    // One line has to cover the whole recovery. This is an ASSERT because the checks below index
    // the first entry.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Errors()[0].starts_with("prefs: ")) << log.Errors()[0];
    EXPECT_FALSE(store->InMemory());

    std::vector<std::string> aside = SetAsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    if (wasFile) {
        EXPECT_EQ(ReadFile(dir / aside[0]), before);  // kept whole for a look later
    }

    if (GetParam().rowsStillRead) {
        EXPECT_EQ(store->GetString("key1", ""), std::string(200, 'v'));
        // The leading space matters: without it, "10 saved values kept" would match as well.
        EXPECT_EQ(log.Errors()[0].find(" 0 saved values kept"), std::string::npos) << log.Errors()[0];
    } else {
        EXPECT_FALSE(store->HasKey("key1"));
        EXPECT_NE(log.Errors()[0].find(" 0 saved values kept"), std::string::npos) << log.Errors()[0];
    }
    store->SetInt("sound", 0);
    // Closed before the log is cleared, so the reopening is judged on its own: no message and no
    // second set-aside file prove the fresh store sound.
    store.reset();
    log.Clear();
    auto reopened = PrefStore::Open(dir.Path());
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(reopened->GetInt("sound", 1), 0);
    EXPECT_EQ(SetAsideFiles(dir.Path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    PrefStore, DamagedFileTest,
    ::testing::Values(
        DamageCase{"GarbageBytes", [](auto&, auto& db) { WriteFile(db, RandomBytes(8192)); }},
        DamageCase{"TextFile", [](auto&, auto& db) { WriteFile(db, "sound=1\nloninTime=0\n"); }},
        DamageCase{"HeaderThenGarbage",
                   [](auto&, auto& db) { WriteFile(db, std::string("SQLite format 3\0", 16) + RandomBytes(4080)); }},
        DamageCase{"TruncatedToHalf",
                   [](auto& dir, auto& db) {
                       MakeFullStore(dir);
                       fs::resize_file(db, fs::file_size(db) / 2);
                   },
                   true},
        DamageCase{"IntegrityCheckFindsProblems",
                   [](auto& dir, auto& db) {
                       MakeFullStore(dir);
                       MiscountCellsOfOneLeaf(db);
                   },
                   true},
        DamageCase{"TruncatedInsideHeader",
                   [](auto& dir, auto& db) {
                       MakeFullStore(dir);
                       fs::resize_file(db, 50);
                   }},
        DamageCase{"IsADirectory", [](auto&, auto& db) { fs::create_directory(db); }},
        DamageCase{"ForeignPrefsTable",
                   [](auto&, auto& db) { RawExec(db, "CREATE TABLE prefs(k TEXT, v INTEGER)"); }},
        // Our key is only part of its key: our writes could not name a row.
        DamageCase{"PrimaryKeyTakesAnotherColumn",
                   [](auto&, auto& db) {
                       RawExec(db,
                               "CREATE TABLE prefs(key TEXT, type TEXT NOT NULL, value, slot INTEGER, "
                               "PRIMARY KEY(key, slot));"
                               "INSERT INTO prefs VALUES('key1', 'text', '" + std::string(200, 'v') + "', 0)");
                   },
                   true},
        DamageCase{"PrefsWithoutPrimaryKey",
                   [](auto&, auto& db) { RawExec(db, "CREATE TABLE prefs(key TEXT, type TEXT NOT NULL, value)"); }},
        DamageCase{"PrefsIsAView",
                   [](auto&, auto& db) {
                       RawExec(db,
                               "CREATE TABLE t(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                               "CREATE VIEW prefs AS SELECT * FROM t");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A newer build's table, with columns beside ours, still reads: it is never
// set aside. The store writes through when the new columns fill themselves,
// and plays on in memory, the file untouched, when one must be given a value.
TEST_F(PrefStoreTest, ATableWithMoreColumnsThanOursIsKept) {
    struct Case {
        const char* schema;
        bool writesThrough;
    };
    const Case cases[] = {
        {"CREATE TABLE prefs(note TEXT, key TEXT PRIMARY KEY, type TEXT NOT NULL, value, "
         "stamp INTEGER NOT NULL DEFAULT 0)",
         true},
        {"CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value, note TEXT NOT NULL)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schema);
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        RawExec(DbPath(),
                std::string(c.schema) + "; INSERT INTO prefs(key, type, value, note) VALUES('tLevel', 'int', 7, 'kept')");
        const std::string before = ReadFile(DbPath());
        LogCapture log;
        auto store = PrefStore::Open(dir.Path());
        EXPECT_TRUE(SetAsideFiles(dir.Path()).empty());
        EXPECT_EQ(store->GetInt("tLevel", 1), 7);
        store->SetInt("tLevel", 8);
        store->SetInt("sound", 0);
        EXPECT_EQ(store->InMemory(), !c.writesThrough);
        store.reset();
        EXPECT_EQ(log.Errors().size(), c.writesThrough ? 0u : 1u);  // a table we cannot fill is not tried again
        if (!c.writesThrough) {
            EXPECT_EQ(ReadFile(DbPath()), before);
            continue;
        }
        auto reopened = PrefStore::Open(dir.Path());
        EXPECT_EQ(reopened->GetInt("tLevel", 1), 8);
        EXPECT_EQ(reopened->GetInt("sound", 1), 0);
        reopened.reset();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT note FROM prefs WHERE key = 'tLevel'", -1, &s, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "kept");
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
}

TEST_F(PrefStoreTest, CompanionFilesTravelWithTheDamagedFile) {
    WriteFile(DbPath(), RandomBytes(4096));
    WriteFile(DbPath() + "-wal", "old wal");
    WriteFile(DbPath() + "-journal", "old journal");
    LogCapture log;
    auto store = PrefStore::Open(dir.Path());
    std::vector<std::string> aside = SetAsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(dir / (aside[0] + "-wal")), "old wal");
    EXPECT_EQ(ReadFile(dir / (aside[0] + "-journal")), "old journal");
    // A journal left under the old name would be taken for the new database's own. The -wal name
    // is not checked, as the new store may have one itself.
    EXPECT_FALSE(fs::exists(DbPath() + "-journal"));
}

TEST_F(PrefStoreTest, DamagedTwiceKeepsBothSetAsideFiles) {
    LogCapture log;
    WriteFile(DbPath(), "first damage");
    PrefStore::Open(dir.Path()).reset();
    WriteFile(DbPath(), "second damage");
    PrefStore::Open(dir.Path()).reset();  // most likely within the same second as the first
    std::vector<std::string> aside = SetAsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadFile(dir / aside[0]), ReadFile(dir / aside[1])};
    // Which name belongs to which damage is not promised, so the contents are sorted before
    // comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST_F(PrefStoreTest, FallsBackToMemoryWhenNoFileCanBeMade) {
    WriteFile(dir / "plainfile", "x");
    LogCapture log;
    auto store = PrefStore::Open(dir / "plainfile/sub");  // a folder can't live under a file
    EXPECT_TRUE(store->InMemory());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Errors()[0].starts_with("prefs: ")) << log.Errors()[0];
    store->SetInt("sound", 0);
    EXPECT_EQ(store->GetInt("sound", 1), 0);
    EXPECT_EQ(ReadFile(dir / "plainfile"), "x");
}

// A run killed while it read a refused file through a private copy leaves the
// copy's folder in the temporary folder: the next start removes it, and only
// it (not one another run is reading through now, nor a young one).
TEST_F(PrefStoreTest, FoldersLeftByKilledReadsAreRemoved) {
    TempDir temp;
    testing::ScopedEnv tmpdir("TMPDIR", temp.Path().c_str());
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    auto folder = [&](const std::string& name, bool old) {
        fs::create_directories(temp / name);
        WriteFile(temp / name + "/prefs.db", "copy");
        if (old) fs::last_write_time(temp / name, anHourAgo);
    };
    folder("kelvorin-prefs-left1", true);
    folder("kelvorin-prefs-left2", true);
    folder("kelvorin-prefs-young", false);
    folder("kelvorin-prefs-inuse", true);
    folder("kelvorin-data-other", true);
    WriteFile(temp / "kelvorin-prefs-file", "not ours to judge");
    int inUse = ::open((temp / "kelvorin-prefs-inuse").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(inUse, 0);
    ASSERT_EQ(::flock(inUse, LOCK_EX), 0);

    PrefStore::Open(dir.Path()).reset();
    ::close(inUse);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temp.Path())) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"kelvorin-data-other", "kelvorin-prefs-file", "kelvorin-prefs-inuse",
                                              "kelvorin-prefs-young"}));
}

// ---- the process-wide facade ----

TEST_F(PrefStoreTest, PrefsPassesThroughToTheInstalledStore) {
    Service<PrefStore>::Install(PrefStore::Open(dir.Path()));
    Prefs::SetInt("sound", 0);
    Prefs::SetString("loninTime", "2026-01-31");
    EXPECT_TRUE(Prefs::HasKey("sound"));
    EXPECT_EQ(Prefs::GetInt("sound", 1), 0);
    EXPECT_EQ(Prefs::GetString("loninTime", "0"), "2026-01-31");
    EXPECT_EQ(Prefs::Get().FilePath(), DbPath());
    // Empties the process-wide slot so that no later test reaches a store in this test's folder.
    // The value is then read from the file by a separate store.
    Service<PrefStore>::Install(nullptr);
    EXPECT_EQ(PrefStore::Open(dir.Path())->GetInt("sound", 1), 0);
}

TEST_F(PrefStoreTest, PrefsWithoutAStoreUsesMemoryAndSaysSoOnce) {
    // Clears whatever an earlier test may have installed, so the result does not depend on test
    // order.
    Service<PrefStore>::Install(nullptr);
    LogCapture log;
    Prefs::SetInt("sound", 0);
    EXPECT_EQ(Prefs::GetInt("sound", 1), 0);
    EXPECT_TRUE(Prefs::Get().InMemory());
    // Three calls went through Prefs above, yet the message comes once: the in-memory store made
    // by the first serves the others, which is why the 0 can be read back.
    EXPECT_EQ(log.Count("prefs: no preference store installed; using an in-memory store"), 1);
    Service<PrefStore>::Install(nullptr);
}

}  // namespace
}  // namespace kel
