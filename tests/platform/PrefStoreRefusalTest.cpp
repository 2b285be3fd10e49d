// A preference file that refuses writes (read-only, a full disk, a lock, a link,
// a companion that is no file) is read and left exactly as it is; only damage
// sets a file aside, and then with every row that still reads carried over.
#include "engine/platform/PrefStore.h"

#include "engine/core/Log.h"
#include "tests/platform/PrefFiles.h"
#include "shared/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kel {
namespace {

using testing::FolderPicture;
using testing::RawExec;
using testing::ReadFile;
using testing::SetAsideFiles;
using testing::TempDir;
using testing::WriteFile;

const std::string kItems = "0;1;5;";

void MakeSave(const std::string& dir) {
    auto store = PrefStore::Open(dir);
    store->SetInt("tLevel", 7);
    store->SetString("playeritem", kItems);
}

// The checks a file refused for as long as the check lasts must pass: its
// values read, changes live in memory, one line says so at start and one at
// the close that they could not be saved, and nothing in the folder changes.
std::string CheckKeptAsItIs(const std::string& dir) {
    // The one file a store may add: its empty lock, when the folder takes one.
    auto picture = [&] {
        auto entries = FolderPicture(dir);
        std::erase_if(entries, [](const auto& e) { return e.first == "prefs.db.lock"; });
        return entries;
    };
    auto before = picture();
    LogCapture log;
    {
        auto store = PrefStore::Open(dir);
        if (!store->InMemory()) return "the store claims to save to " + store->FilePath();
        if (store->GetInt("tLevel", 1) != 7) return "tLevel read " + std::to_string(store->GetInt("tLevel", 1));
        if (store->GetString("playeritem", "0") != kItems) return "playeritem lost";
        store->SetInt("tLevel", 8);
        if (store->GetInt("tLevel", 1) != 8) return "a change is not kept in memory";
    }
    if (log.Errors().size() != 2) return std::to_string(log.Errors().size()) + " error lines";
    // Refused for good (another copy plays) or for now (it may take writes later).
    const std::vector<ErrorItem> items = log.ErrorItems();
    if (items.size() != 2 || (items[0] != ErrorItem::PrefsProgressNotSaved && items[0] != ErrorItem::PrefsRefusedForNow) ||
        items[1] != ErrorItem::PrefsChangesLost)
        return log.Errors()[0] + " / " + log.Errors()[1];
    if (log.Errors()[1] != "prefs: 1 changes could not be saved to " + dir + "/prefs.db") return log.Errors()[1];
    if (auto after = picture(); after != before) {
        std::string names;
        for (const auto& [name, bytes] : after) names += " " + name + "(" + std::to_string(bytes.size()) + ")";
        return "the folder changed, now:" + names;
    }
    return "";
}

// ---- every open failure, injected ----

struct OpenRefusal {
    const char* name;
    int code;
    bool damage;
};

void PrintTo(const OpenRefusal& c, std::ostream* os) { *os << c.name; }

class PrefOpenRefusalTest : public ::testing::TestWithParam<OpenRefusal> {
protected:
    TempDir dir;
};

TEST_P(PrefOpenRefusalTest, OnlyDamageSetsTheFileAside) {
    MakeSave(dir.Path());
    const std::string bytes = ReadFile(dir / "prefs.db");
    FailNextPrefsOpenForTests(GetParam().code);
    LogCapture log;
    if (!GetParam().damage) {
        auto store = PrefStore::Open(dir.Path());
        EXPECT_TRUE(store->InMemory());
        EXPECT_EQ(store->GetInt("tLevel", 1), 7);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Lines().back().item, ErrorItem::PrefsRefusedForNow) << log.Errors()[0];
        EXPECT_EQ(ReadFile(dir / "prefs.db"), bytes);
        // The refusal has passed: the first change opens the file and is saved there.
        store->SetInt("tLevel", 8);
        EXPECT_FALSE(store->InMemory());
        EXPECT_FALSE(store->HasWaitingWrites());
        EXPECT_EQ(log.Count("prefs: " + dir / "prefs.db" + " takes writes again; 1 waiting changes saved"), 1);
        store->SetInt("tStartCount", 3);  // and the next goes straight to it
        store.reset();
        EXPECT_TRUE(SetAsideFiles(dir.Path()).empty());
        auto later = PrefStore::Open(dir.Path());
        EXPECT_FALSE(later->InMemory());
        EXPECT_EQ(later->GetInt("tLevel", 1), 8);
        EXPECT_EQ(later->GetInt("tStartCount", 0), 3);
        EXPECT_EQ(later->GetString("playeritem", "0"), kItems);
        EXPECT_EQ(log.Errors().size(), 1u);
        return;
    }
    auto store = PrefStore::Open(dir.Path());
    EXPECT_FALSE(store->InMemory());
    EXPECT_EQ(store->GetInt("tLevel", 1), 7);
    EXPECT_EQ(store->GetString("playeritem", "0"), kItems);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("2 saved values kept"), std::string::npos) << log.Errors()[0];
    std::vector<std::string> aside = SetAsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(dir / aside[0]), bytes);
}

INSTANTIATE_TEST_SUITE_P(PrefStore, PrefOpenRefusalTest,
                         ::testing::Values(OpenRefusal{"ReadOnly", SQLITE_READONLY, false},
                                           OpenRefusal{"CantOpen", SQLITE_CANTOPEN, false},
                                           OpenRefusal{"Full", SQLITE_FULL, false},
                                           OpenRefusal{"IoError", SQLITE_IOERR, false},
                                           OpenRefusal{"NoSharedMemory", SQLITE_IOERR_SHMOPEN, false},
                                           OpenRefusal{"Busy", SQLITE_BUSY, false},
                                           OpenRefusal{"Locked", SQLITE_LOCKED, false},
                                           OpenRefusal{"Permission", SQLITE_PERM, false},
                                           OpenRefusal{"NoMemory", SQLITE_NOMEM, false},
                                           OpenRefusal{"Corrupt", SQLITE_CORRUPT, true},
                                           OpenRefusal{"NotADatabase", SQLITE_NOTADB, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the real cases ----

class PrefRefusalTest : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(PrefRefusalTest, EmptyFileIsANewStore) {
    WriteFile(dir / "prefs.db", "");
    LogCapture log;
    auto store = PrefStore::Open(dir.Path());
    EXPECT_FALSE(store->InMemory());
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(SetAsideFiles(dir.Path()).empty());
    store->SetInt("sound", 0);
    EXPECT_EQ(PrefStore::Open(dir.Path())->GetInt("sound", 1), 0);
}

TEST_F(PrefRefusalTest, WalThatIsAFolderKeepsTheStore) {
    MakeSave(dir.Path());
    fs::create_directory(dir / "prefs.db-wal");
    EXPECT_EQ(CheckKeptAsItIs(dir.Path()), "");
    fs::remove(dir / "prefs.db-wal");
    EXPECT_EQ(PrefStore::Open(dir.Path())->GetInt("tLevel", 1), 7);
}

TEST_F(PrefRefusalTest, LinkIsNotFollowed) {
    TempDir elsewhere;
    MakeSave(elsewhere.Path());
    const std::string outside = ReadFile(elsewhere / "prefs.db");
    fs::create_symlink(elsewhere / "prefs.db", dir / "prefs.db");
    LogCapture log;
    {
        auto store = PrefStore::Open(dir.Path());
        EXPECT_TRUE(store->InMemory());
        store->SetInt("tLevel", 9);
    }
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("it is a link, which is not followed, so the save it leads to was not read"),
              std::string::npos)
        << log.Errors()[0];
    EXPECT_TRUE(fs::is_symlink(dir / "prefs.db"));
    EXPECT_TRUE(SetAsideFiles(dir.Path()).empty());
    EXPECT_EQ(ReadFile(elsewhere / "prefs.db"), outside);
}

// A file with other names would be changed under them too: it is read, and
// left as it is, however many other names it has.
TEST_F(PrefRefusalTest, HardLinkedFileIsReadButNotWrittenThrough) {
    for (int others : {1, 2}) {
        SCOPED_TRACE(std::to_string(others) + " other names");
        TempDir save, elsewhere;
        MakeSave(save.Path());
        for (int i = 0; i < others; ++i) fs::create_hard_link(save / "prefs.db", elsewhere / std::to_string(i));
        const std::string bytes = ReadFile(save / "prefs.db");
        LogCapture log;
        {
            auto store = PrefStore::Open(save.Path());
            EXPECT_TRUE(store->InMemory());
            EXPECT_EQ(store->GetInt("tLevel", 1), 7);
            store->SetInt("tLevel", 9);
            store->SaveWaiting();
        }
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("other hard links"), std::string::npos) << log.Errors()[0];
        EXPECT_EQ(ReadFile(save / "prefs.db"), bytes);
        EXPECT_EQ(ReadFile(elsewhere / "0"), bytes);
        EXPECT_TRUE(SetAsideFiles(save.Path()).empty());
    }
}

// Another program's connection holding the write lock until it goes.
class HeldLock {
public:
    HeldLock(const std::string& path, const char* begin) {
        sqlite3_open(path.c_str(), &db_);
        ok_ = sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~HeldLock() { sqlite3_close_v2(db_); }
    bool ok() const { return ok_; }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

TEST_F(PrefRefusalTest, LockedStoreOpensAndItsWritesWaitUntilTheLockGoes) {
    MakeSave(dir.Path());
    const std::string bytes = ReadFile(dir / "prefs.db");
    LogCapture log;
    auto lock = std::make_unique<HeldLock>(dir / "prefs.db", "BEGIN EXCLUSIVE");
    ASSERT_TRUE(lock->ok());
    auto store = PrefStore::Open(dir.Path());
    EXPECT_FALSE(store->InMemory());
    EXPECT_EQ(store->GetInt("tLevel", 1), 7);
    EXPECT_TRUE(SetAsideFiles(dir.Path()).empty());
    EXPECT_EQ(ReadFile(dir / "prefs.db"), bytes);

    store->SetInt("tLevel", 8);
    store->SetString("loninTime", "2026-12-25");
    EXPECT_TRUE(store->HasWaitingWrites());
    EXPECT_EQ(store->GetInt("tLevel", 1), 8);  // reads see what waits
    EXPECT_EQ(store->GetString("loninTime", "0"), "2026-12-25");
    EXPECT_EQ(log.Count("prefs: cannot save to " + store->FilePath() +
                        " for now (another program holds it locked); changes are kept in memory and saved once it "
                        "takes writes again"),
              1);

    lock.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // past the retry pause
    store->SaveWaiting();
    EXPECT_FALSE(store->HasWaitingWrites());
    store.reset();
    auto reopened = PrefStore::Open(dir.Path());
    EXPECT_EQ(reopened->GetInt("tLevel", 1), 8);
    EXPECT_EQ(reopened->GetString("loninTime", "0"), "2026-12-25");
    EXPECT_TRUE(log.Errors().size() == 1) << log.Errors().back();
}

TEST_F(PrefRefusalTest, WritesStillWaitingAreSavedWhenTheStoreCloses) {
    MakeSave(dir.Path());
    auto store = PrefStore::Open(dir.Path());
    {
        HeldLock lock(dir / "prefs.db", "BEGIN EXCLUSIVE");
        LogCapture log;
        store->SetInt("tLevel", 8);
        ASSERT_TRUE(store->HasWaitingWrites());
    }
    store.reset();
    EXPECT_EQ(PrefStore::Open(dir.Path())->GetInt("tLevel", 1), 8);
}

// A file another program made in rollback mode and holds locked: even reads wait.
TEST_F(PrefRefusalTest, FileLockedForReadingIsReadAndKept) {
    RawExec(dir / "prefs.db",
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
            "INSERT INTO prefs VALUES('tLevel', 'int', 7);"
            "INSERT INTO prefs VALUES('playeritem', 'text', '0;1;5;');");
    {
        HeldLock lock(dir / "prefs.db", "BEGIN EXCLUSIVE");
        ASSERT_TRUE(lock.ok());
        EXPECT_EQ(CheckKeptAsItIs(dir.Path()), "");
        EXPECT_TRUE(SetAsideFiles(dir.Path()).empty());
    }
    auto store = PrefStore::Open(dir.Path());
    EXPECT_FALSE(store->InMemory());
    EXPECT_EQ(store->GetInt("tLevel", 1), 7);
}

// The lock outlasts the start, then goes while the game plays: the changes made
// meanwhile are saved, as they are when a lock comes mid-run.
TEST_F(PrefRefusalTest, FileLockedAtStartTakesTheChangesOnceTheLockGoes) {
    RawExec(dir / "prefs.db",
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
            "INSERT INTO prefs VALUES('tLevel', 'int', 7);");
    auto lock = std::make_unique<HeldLock>(dir / "prefs.db", "BEGIN EXCLUSIVE");
    ASSERT_TRUE(lock->ok());
    LogCapture log;
    auto store = PrefStore::Open(dir.Path());
    ASSERT_TRUE(store->InMemory());
    store->SetInt("tLevel", 8);
    store->SaveWaiting();
    EXPECT_TRUE(store->HasWaitingWrites());
    lock.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // past the retry pause
    store->SaveWaiting();
    EXPECT_FALSE(store->InMemory());
    EXPECT_FALSE(store->HasWaitingWrites());
    EXPECT_EQ(log.Count("prefs: " + dir / "prefs.db" + " takes writes again; 1 waiting changes saved"), 1);
    store->SetInt("tStartCount", 4);
    store.reset();
    auto reopened = PrefStore::Open(dir.Path());
    EXPECT_FALSE(reopened->InMemory());
    EXPECT_EQ(reopened->GetInt("tLevel", 1), 8);
    EXPECT_EQ(reopened->GetInt("tStartCount", 0), 4);
    EXPECT_EQ(log.Errors().size(), 1u) << log.Errors().back();
}

// A second copy of the game on the same save would write its stale values
// over the first one's progress: it plays from memory instead.
TEST_F(PrefRefusalTest, ASecondProcessOnTheSameSaveKeepsItsChangesInMemory) {
    MakeSave(dir.Path());
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {  // the copy that started first: plays on, level 9 reached
        auto store = PrefStore::Open(dir.Path());
        store->SetInt("tLevel", 9);
        char c = 1;
        (void)!::write(ready[1], &c, 1);
        (void)!::read(done[0], &c, 1);
        ::_exit(store->InMemory() ? 1 : 0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    {
        LogCapture log;
        auto second = PrefStore::Open(dir.Path());
        EXPECT_TRUE(second->InMemory());
        EXPECT_EQ(second->GetInt("tLevel", 1), 9);  // what the first copy has saved so far
        second->SetInt("tLevel", 2);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("another copy of the game is playing from"), std::string::npos)
            << log.Errors()[0];
        // Stores of this process share the folder as before.
        auto again = PrefStore::Open(dir.Path());
        EXPECT_TRUE(again->InMemory());
    }
    c = 1;
    ASSERT_EQ(::write(done[1], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto after = PrefStore::Open(dir.Path());  // the first copy is gone: the file is ours
    EXPECT_FALSE(after->InMemory());
    EXPECT_EQ(after->GetInt("tLevel", 1), 9);
}

// ---- read-only and full file systems, in a mount namespace of a child process ----

// Runs check in a child with a mount namespace of its own; "" when it passed,
// nullopt when this machine allows no such namespace (not root).
std::optional<std::string> InMountNamespace(const std::function<std::string()>& check) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(fds[0]);
        std::string result;
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            result = "\x01";
        else
            result = check();
        (void)!::write(fds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string result;
    char buf[512];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) result.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the child died";
    if (result == "\x01") return std::nullopt;
    return result;
}

bool MountReadOnly(const std::string& path) {
    return ::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

TEST_F(PrefRefusalTest, ReadOnlyFolderAndReadOnlyFileAreReadAndKept) {
    for (const char* what : {"folder", "file"}) {
        SCOPED_TRACE(what);
        TempDir save;
        MakeSave(save.Path());
        const std::string target = std::string(what) == "folder" ? save.Path() : save / "prefs.db";
        std::optional<std::string> result = InMountNamespace([&]() -> std::string {
            if (!MountReadOnly(target)) return "cannot bind " + target + " read-only";
            return CheckKeptAsItIs(save.Path());
        });
        if (!result) GTEST_SKIP() << "no mount namespace here (needs root)";
        EXPECT_EQ(*result, "");
        EXPECT_TRUE(SetAsideFiles(save.Path()).empty());
        EXPECT_EQ(PrefStore::Open(save.Path())->GetInt("tLevel", 1), 7);
    }
}

// Fills the file system of dir with one file; returns its name.
std::string FillUp(const std::string& dir) {
    std::string filler = dir + "/filler";
    std::FILE* f = std::fopen(filler.c_str(), "wb");
    std::string block(4096, 'x');
    while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    if (f) std::fclose(f);
    // Fill the last partial block too.
    f = std::fopen((dir + "/filler2").c_str(), "wb");
    while (f && std::fputc('x', f) != EOF && std::fflush(f) == 0) {
    }
    if (f) std::fclose(f);
    return filler;
}

void Drain(const std::string& dir) {
    std::error_code ec;
    fs::remove(dir + "/filler", ec);
    fs::remove(dir + "/filler2", ec);
}

TEST_F(PrefRefusalTest, FullDiskKeepsTheSaveAndSavesAgainWhenSpaceReturns) {
    std::optional<std::string> result = InMountNamespace([&]() -> std::string {
        std::string small = dir / "small";
        fs::create_directory(small);
        if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=1m") != 0) return "cannot mount a tmpfs";
        MakeSave(small);

        // Full at start: the store cannot make its log files.
        FillUp(small);
        if (std::string kept = CheckKeptAsItIs(small); !kept.empty()) return "at start: " + kept;
        {
            LogCapture log;
            auto refused = PrefStore::Open(small);
            if (log.Errors().size() != 1 || log.Errors()[0].find("(the disk is full)") == std::string::npos)
                return "a full disk at start is not told as one: " + (log.Errors().empty() ? "" : log.Errors()[0]);
            refused->SetInt("tLevel", 8);
            Drain(small);
            // Freed while playing: the store refused at start saves as one refused later does.
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // past the retry pause
            refused->SaveWaiting();
            if (refused->InMemory() || refused->HasWaitingWrites()) return "the store refused at start stays in memory";
            if (log.Count("prefs: " + small + "/prefs.db takes writes again; 1 waiting changes saved") != 1)
                return "no line says the file takes writes again";
        }
        if (PrefStore::Open(small)->GetInt("tLevel", 1) != 8) return "the change made while the disk was full is lost";
        PrefStore::Open(small)->SetInt("tLevel", 7);

        // Full while playing: writes wait and are saved once space returns.
        auto store = PrefStore::Open(small);
        if (store->InMemory()) return "space returned but the store stays in memory";
        if (store->GetInt("tLevel", 1) != 7) return "the save did not survive the full disk";
        FillUp(small);
        std::string big(8000, 'b');
        for (int i = 0; i < 40; ++i) store->SetString("big" + std::to_string(i), big);
        if (!store->HasWaitingWrites()) return "a full disk took every write";
        if (store->GetString("big39", "") != big) return "a waiting write does not read back";
        Drain(small);
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // past the retry pause
        store->SaveWaiting();
        if (store->HasWaitingWrites()) return "the waiting writes were not saved when space returned";
        store.reset();
        auto reopened = PrefStore::Open(small);
        if (reopened->GetString("big0", "") != big || reopened->GetInt("tLevel", 1) != 7) return "lost a value";
        return "";
    });
    if (!result) GTEST_SKIP() << "no mount namespace here (needs root)";
    EXPECT_EQ(*result, "");
}

// A phone with little room left: the log of small commits grows until it
// fills the disk itself, long before it is long enough to be copied back.
TEST_F(PrefRefusalTest, ALogThatFillsTheDiskIsCopiedBackToMakeRoom) {
    std::optional<std::string> result = InMountNamespace([&]() -> std::string {
        std::string small = dir / "small";
        fs::create_directory(small);
        if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) return "cannot mount a tmpfs";
        {
            auto store = PrefStore::Open(small);
            if (store->InMemory()) return "the store stays in memory on an empty disk";
            std::string wal = small + "/prefs.db-wal";
            bool shrank = false;
            std::uintmax_t last = 0;
            for (int best = 1; best <= 300; ++best) {
                store->SetInt("tScoreBest", best);
                std::error_code ec;
                std::uintmax_t size = fs::file_size(wal, ec);
                shrank = shrank || (!ec && size < last);
                last = ec ? 0 : size;
            }
            if (store->HasWaitingWrites()) return "the store's own log filled the disk";
            // Copied back but kept at its length, it would still hold the disk's room.
            if (!shrank) return "the log never gave its room back";
        }
        if (PrefStore::Open(small)->GetInt("tScoreBest", 0) != 300) return "the last best was lost";
        return "";
    });
    if (!result) GTEST_SKIP() << "no mount namespace here (needs root)";
    EXPECT_EQ(*result, "");
}

}  // namespace
}  // namespace kel
