// Replays in a window: the window drives the recorded fixed step, so a run
// recorded headless reaches the same events in the same frames on screen,
// and one recorded in a window (the desktop SDK's ad views on top, closed by
// presses) replays headless.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "shared/TempDir.h"
#include "tests/support/GameCommand.h"
#include "tests/support/RunProgram.h"

namespace {

using testrun::ProgramRun;

const std::string kRuns = KEL_REPLAY_RUNS;

ProgramRun Game(const std::string& flags) {
    return testrun::RunProgram(kel::testing::GameCommandLine() + " " + flags);
}

// What the game and the watcher said, without the lines of the window, the
// sound device or the kind of run.
std::string GameLines(const std::string& log) {
    std::istringstream in(log);
    std::string line, out;
    while (std::getline(in, line)) {
        bool other = false;
        for (const char* kind : {"autoplay: playing in", "record: ", "replay: ", "window: ", "multisample: ", "audio: ",
                                 "headless run ended", "windowed run ended"})
            other = other || line.starts_with(kind);
        if (!other) out += line + "\n";
    }
    return out;
}

TEST(WindowReplay, AHeadlessRecordingPlaysTheSameInAWindow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    const std::string file = kRuns + "/smash.kelreplay";
    ProgramRun headless = Game("--headless --replay " + file);
    ProgramRun window = Game("--replay " + file);
    EXPECT_EQ(window.exitCode, 0) << window.output;
    EXPECT_NE(window.output.find("replay: the same run to its end"), std::string::npos) << window.output;
    EXPECT_NE(window.output.find("] smash"), std::string::npos) << window.output;
    EXPECT_EQ(GameLines(window.output), GameLines(headless.output));
}

TEST(WindowReplay, AWindowRecordingPlaysTheSameHeadless) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    kel::testing::TempDir dir;
    const std::string file = dir / "run.kelreplay";
    ProgramRun recorded = Game("--autoplay --autoplay-skill 0.2 --seed 3 --frames 600 --record " + file);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    ProgramRun replayed = Game("--headless --replay " + file);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("replay: the same run to its end"), std::string::npos) << replayed.output;
    EXPECT_NE(recorded.output.find("adsInterstitialAd:"), std::string::npos) << "an interstitial came up, and was closed";
    EXPECT_EQ(GameLines(replayed.output), GameLines(recorded.output));
}

}  // namespace
