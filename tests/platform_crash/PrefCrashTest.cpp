// Processes killed (SIGKILL) at random moments: a writer of preferences, whose
// every acknowledged write (SetInt/SetString returned) must be in the file
// afterwards, and a start that is setting a damaged save aside, after which
// the next start must find every value the damaged file still gave.
#include "engine/platform/PrefStore.h"

#include "engine/core/Log.h"
#include "shared/TempDir.h"
#include "tests/platform/PrefFiles.h"
#include "tests/platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kel {
namespace {

constexpr int kRounds = 50;
constexpr int kSlots = 32;

std::string Slot(int i) { return "slot" + std::to_string(i % kSlots); }
std::string Text(int i) { return "write " + std::to_string(i); }

// The child: continues the count found in the store, one acknowledged write at a time.
[[noreturn]] void WriteUntilKilled(const std::string& dir, int ackFd) {
    auto store = PrefStore::Open(dir);
    for (int i = store->GetInt("count", 0) + 1;; ++i) {
        store->SetInt(Slot(i), i);
        store->SetString("last", Text(i));
        store->SetInt("count", i);
        if (::write(ackFd, &i, sizeof i) != sizeof i) ::_exit(1);
    }
}

// Reads every acknowledgement the child got out before it died; returns the highest.
int HighestAck(int fd, int highest) {
    int i;
    while (::read(fd, &i, sizeof i) == sizeof i) highest = std::max(highest, i);
    return highest;
}

bool NothingSetAside(const std::string& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("prefs.db.damaged-")) return false;
    return true;
}

// acked = every write up to here was acknowledged; the one after may or may not have landed.
void ExpectAcknowledgedWritesPresent(PrefStore& store, int acked) {
    int count = store.GetInt("count", 0);
    ASSERT_TRUE(count == acked || count == acked + 1) << "count " << count << ", acknowledged " << acked;
    std::string last = store.GetString("last", "");
    EXPECT_TRUE(last == Text(acked) || last == Text(acked + 1) || acked == 0) << last;
    for (int j = std::max(1, acked - kSlots + 2); j <= acked; ++j) {
        int slot = store.GetInt(Slot(j), 0);
        EXPECT_TRUE(slot == j || (slot == acked + 1 && (acked + 1) % kSlots == j % kSlots))
            << Slot(j) << " holds " << slot << ", acknowledged " << acked;
    }
}

TEST(PrefStoreCrash, KilledWriterLosesNoAcknowledgedWrite) {
    testing::TempDir dir;
    const unsigned seed = std::random_device{}();
    RecordProperty("seed", static_cast<int>(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Anywhere from inside Open to well into the write loop.
    std::uniform_int_distribution<int> killAfterMicros(0, 40000);

    int acked = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            WriteUntilKilled(dir.Path(), fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        acked = HighestAck(fds[0], acked);
        ::close(fds[0]);

        LogCapture log;
        auto store = PrefStore::Open(dir.Path());
        ASSERT_FALSE(store->InMemory());
        ASSERT_TRUE(log.Errors().empty()) << log.Errors()[0];
        ASSERT_TRUE(NothingSetAside(dir.Path()));
        ExpectAcknowledgedWritesPresent(*store, acked);
        if (HasFailure()) return;
        // A write that landed without its acknowledgement is where the next writer goes on from.
        acked = store->GetInt("count", 0);
    }
    EXPECT_GT(acked, 0) << "no writer ever got a write done";
}

// ---- a kill while a damaged save is set aside ----

namespace fs = std::filesystem;

constexpr int kRescueRounds = 100;
constexpr int kSavedKeys = 12;
// strace holds each rename and link this long after it took effect, so a kill
// at a random moment of the start often lands between two of them.
constexpr const char* kRenameDelayMicros = "4000";

// A save of level 21 whose file was cut to 2048 bytes: it fails its check,
// and its first pages still give every row.
std::string DamagedSaveBytes() {
    testing::TempDir made;
    {
        LogCapture quiet;
        auto store = PrefStore::Open(made.Path());
        store->SetInt("tLevel", 21);
        for (int i = 0; i < kSavedKeys; ++i) store->SetString("key" + std::to_string(i), "value " + std::to_string(i));
    }
    fs::resize_file(made / "prefs.db", 2048);
    return testing::ReadFile(made / "prefs.db");
}

int TracerOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("TracerPid:")) return std::atoi(line.c_str() + 10);
    return 0;
}

// Attaches strace to pid, every rename and link it makes held after it took
// effect; 0 when strace cannot be run or does not attach.
pid_t DelayRenamesOf(pid_t pid) {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) return 0;
    pid_t tracer = ::fork();
    if (tracer < 0) return 0;
    if (tracer == 0) {
        std::string target = std::to_string(pid);
        std::string inject = std::string("inject=rename,renameat,renameat2,link,linkat:delay_exit=") + kRenameDelayMicros;
        int quiet = ::open("/dev/null", O_WRONLY);  // strace speaks of the kills it sees
        if (quiet >= 0) ::dup2(quiet, STDERR_FILENO);
        ::execlp("strace", "strace", "-qq", "-f", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2,link,linkat",
                 "-e", inject.c_str(), "-p", target.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (int i = 0; i < 400; ++i) {
        if (TracerOf(pid) == tracer) return tracer;
        if (::waitpid(tracer, nullptr, WNOHANG) == tracer) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(tracer, SIGKILL);
    ::waitpid(tracer, nullptr, 0);
    return 0;
}

// What a kill left: how far the set-aside had gone.
std::string Stage(const std::string& dir) {
    if (fs::exists(dir + "/prefs.db.rescued")) return "fresh store whole, not yet in place";
    if (fs::exists(dir + "/prefs.db.rescue")) return "fresh store half built";
    if (testing::SetAsideFiles(dir).empty()) return "nothing set aside yet";
    return "set aside";
}

struct StartRun {
    bool traced = false;
    bool killed = false;
    std::string stage;
};

// One start on the damaged save in dir, killed after killAfter (never, when
// it is negative); the start waits until strace holds it, when it can.
StartRun StartOnDamagedSave(const std::string& dir, std::chrono::microseconds killAfter) {
    int go[2];
    if (::pipe(go) != 0) return {};
    pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::close(go[1]);
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);  // strace is a sibling, not a parent
        char c;
        if (::read(go[0], &c, 1) != 1) ::_exit(2);
        LogCapture quiet;
        PrefStore::Open(dir).reset();
        ::_exit(0);
    }
    ::close(go[0]);
    StartRun run;
    pid_t tracer = DelayRenamesOf(child);
    run.traced = tracer != 0;
    char c = 1;
    (void)!::write(go[1], &c, 1);
    ::close(go[1]);
    if (killAfter.count() >= 0) {
        std::this_thread::sleep_for(killAfter);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    run.killed = WIFSIGNALED(status);
    if (tracer) ::waitpid(tracer, nullptr, 0);
    run.stage = Stage(dir);
    return run;
}

void PutDamagedSave(const std::string& dir, const std::string& bytes) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    testing::WriteFile(dir + "/prefs.db", bytes);
}

TEST(PrefStoreCrash, KilledWhileSettingADamagedSaveAsideLosesNothing) {
    testing::TempDir root;
    // The private copies the store reads through go here, not to the machine's temp folder.
    testing::ScopedEnv tmp("TMPDIR", root.Path().c_str());
    const std::string dir = root / "data";
    const std::string damaged = DamagedSaveBytes();
    const unsigned seed = std::random_device{}();
    RecordProperty("seed", static_cast<int>(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    // How long a whole start takes here, strace's holds included.
    PutDamagedSave(dir, damaged);
    auto began = std::chrono::steady_clock::now();
    StartRun whole = StartOnDamagedSave(dir, std::chrono::microseconds(-1));
    auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    ASSERT_FALSE(whole.killed);
    ASSERT_EQ(whole.stage, "set aside");
    RecordProperty("renames_held_by_strace", whole.traced ? "yes" : "no");
    std::uniform_int_distribution<long> killAfter(0, took.count());

    std::map<std::string, int> stages;
    for (int round = 0; round < kRescueRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PutDamagedSave(dir, damaged);
        StartRun run = StartOnDamagedSave(dir, std::chrono::microseconds(killAfter(rng)));
        ++stages[run.killed ? run.stage : "finished"];

        LogCapture log;
        auto store = PrefStore::Open(dir);
        ASSERT_FALSE(store->InMemory()) << run.stage;
        ASSERT_EQ(store->GetInt("tLevel", 1), 21) << run.stage;
        for (int i = 0; i < kSavedKeys; ++i)
            ASSERT_EQ(store->GetString("key" + std::to_string(i), ""), "value " + std::to_string(i)) << run.stage;
        std::vector<std::string> aside = testing::SetAsideFiles(dir);
        ASSERT_EQ(aside.size(), 1u) << run.stage;
        ASSERT_EQ(testing::ReadFile(dir + "/" + aside[0]), damaged) << run.stage;
        ASSERT_FALSE(fs::exists(dir + "/prefs.db.rescue") || fs::exists(dir + "/prefs.db.rescued")) << run.stage;
    }
    for (const auto& [stage, count] : stages) {
        RecordProperty(stage, count);
        std::printf("%3d  %s\n", count, stage.c_str());
    }
}

}  // namespace
}  // namespace kel
