// The game is killed at random moments while it plays and while a hostile
// push server serves its picture under the name of the store's own log file.
// After every kill the save opens as sound, in place, and no progress went back.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PrefStore.h"
#include "tests/platform/PrefFiles.h"
#include "shared/TempDir.h"
#include "shared/LoopbackServer.h"
#include "tests/push/Pictures.h"
#include "tests/support/GameCommand.h"

// Starts the real game as a child process, kills it after a random time and opens its save in this
// process, over and over on the same data folder. A loopback server runs here meanwhile and hands
// the game a picture named like the store's log file. The progress read after each kill becomes
// the lower bound for the next round, so the order is fixed: start, kill, wait for the end, open,
// compare. The child inherits the environment declared here.
extern char** environ;

namespace pushtest {
namespace {

constexpr int kRounds = 16;

struct Progress {
    // The same values Read falls back to, so the first round is compared with an untouched save.
    int level = 1, best = 0, starts = 0;
};

Progress Read(kel::PrefStore& store) {
    return {store.GetInt("tLevel", 1), store.GetInt("tScoreBest", 0), store.GetInt("tStartCount", 0)};
}

pid_t Start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the spawn has
    // returned.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns its error instead of setting errno, so a result other than 0 is turned
    // into the -1 the caller tests for.
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&quiet);
    return pid;
}

void WaitForFile(const std::string& path, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

TEST(KilledGame, LosesNoProgressWhileThePushServerNamesItsPictureAfterTheStoresLog) {
    LoopbackServer server;
    server.Set("/game/push/push-kelvorin.csv", Ok("5,1,https://apps.example/i,https://apps.example/a,prefs.db-wal,prefs.db-wal"));
    server.Set("/game/push/img/prefs.db-wal", Ok(Jpeg(64, 64)));
    kel::testing::TempDir data;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> killAfterMs(150, 900);

    Progress last;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A new folder of the push files each time, so every run downloads the picture again.
        std::filesystem::remove_all(data.Path() + "/push");
        std::vector<std::string> command = kel::testing::GameCommand();
        command.insert(command.end(), {"--headless", "--autoplay", "--autoplay-skill", "0.6", "--seed",
                                       std::to_string(round), "--frames", "1000000", "--sdk", "desktop", "--data-dir",
                                       data.Path(), "--push-base", server.Base()});
        pid_t game = Start(command);
        ASSERT_GT(game, 0);
        if (round + 1 < kRounds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(rng)));
        } else {
            // The last kill waits for the picture, so a loaded machine that starts the game
            // slowly still shows where the hostile name ends up.
            WaitForFile(data.Path() + "/push/prefs.db-wal", std::chrono::seconds(30));
        }
        ASSERT_EQ(::kill(game, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(game, &status, 0), game);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself, status " << status;

        kel::LogCapture log;
        auto store = kel::PrefStore::Open(data.Path());
        ASSERT_FALSE(store->InMemory());
        ASSERT_TRUE(log.Errors().empty()) << log.Errors()[0];
        ASSERT_TRUE(kel::testing::SetAsideFiles(data.Path()).empty());
        Progress now = Read(*store);
        EXPECT_GE(now.level, last.level);
        EXPECT_GE(now.best, last.best);
        EXPECT_GE(now.starts, last.starts);
        last = now;
        if (HasFailure()) return;
    }
    EXPECT_GT(server.Hits("/game/push/img/prefs.db-wal"), 0) << "the picture was never asked for";
    EXPECT_GT(last.starts, 0) << "no game ever started";
    EXPECT_TRUE(std::filesystem::exists(data.Path() + "/push/prefs.db-wal"));
}

}  // namespace
}  // namespace pushtest
