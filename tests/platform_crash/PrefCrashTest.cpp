// A writer process is killed (SIGKILL) at random moments while it writes
// preferences. Every write it acknowledged — after SetInt/SetString returned —
// must be in the file afterwards, and the file must open as sound.
#include "engine/platform/PrefStore.h"

#include "engine/core/Log.h"
#include "shared/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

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

}  // namespace
}  // namespace kel
