// A run recorded from real mouse input (XTest through SDL's events), not from
// the automatic player: drags on the tower in a window, then the replay,
// headless, reaches the same events and the same end.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "shared/TempDir.h"
#include "tests/e2e/GameSession.h"
#include "tests/support/RunProgram.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// The watcher's lines: "[1.23s] ring passed, score 1".
std::string EventLines(const std::string& log) {
    std::istringstream in(log);
    std::string line, out;
    while (std::getline(in, line))
        if (line.starts_with("[") && line.find("s] ") != std::string::npos) out += line + "\n";
    return out;
}

TEST(RecordByHand, MouseDragsReplayHeadlessToTheSameEnd) {
    kel::testing::TempDir dir;
    const std::string file = dir / "run.kelreplay";
    std::string recorded;
    {
        GameSession game("record-by-hand", "english", {"--seed", "2", "--push-base", "off", "--record", file}, 60s);
        ASSERT_TRUE(game.Start());
        const glm::vec2 size = game.Window().Size();
        // Swipes of every length both ways until the ball has dropped through a few rings (or died).
        auto playing = [&game] { return game.Running() && game.CountLines("ring passed") < 3 && !game.CountLines("game over"); };
        for (int swipe = 0; swipe < 30 && playing(); ++swipe) {
            float y = size.y * 0.74f, reach = 0.1f + 0.05f * static_cast<float>(swipe % 7);
            float from = size.x * (swipe % 2 ? 0.85f : 0.15f), to = from + size.x * (swipe % 2 ? -reach : reach);
            game.Window().Drag({from, y}, {to, y + 14}, 8);
            game.Pause(400ms);
        }
        ASSERT_GE(game.CountLines("ring passed"), 1) << game.Report();
        recorded = game.Log();
    }  // the game is stopped, and closes its recording
    std::string replay = KELVORIN_EXE;  // appended: GCC 12 misreads `std::string(...) + "..."` (-Warray-bounds)
    replay += " --headless --replay " + file;
    testrun::ProgramRun replayed = testrun::RunProgram(replay);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("replay: the same run to its end"), std::string::npos) << replayed.output;
    ASSERT_FALSE(EventLines(recorded).empty()) << recorded;
    EXPECT_EQ(EventLines(replayed.output), EventLines(recorded)) << replayed.output;
}

}  // namespace
}  // namespace e2e
