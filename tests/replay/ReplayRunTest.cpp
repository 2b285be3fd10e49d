// Recorded runs played back through the kelvorin executable, headless: the
// runs kept beside these tests reach their events to the same end, a run
// recorded now replays with the same log, and a replay that is another
// build's, damaged, or played differently says so.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ReplayFile.h"
#include "shared/TempDir.h"
#include "tests/support/GameCommand.h"
#include "tests/support/RunProgram.h"

namespace {

using testrun::ProgramRun;

const std::string kRuns = KEL_REPLAY_RUNS;
constexpr const char* kSameEnd = "replay: the same run to its end";
constexpr const char* kRerecord =
    "\nA rule changed: if on purpose, record the runs again with tests/replay/record-runs and raise "
    "replay::kRulesVersion in app/ReplayFile.h";

ProgramRun Game(const std::string& flags) {
    return testrun::RunProgram(kel::testing::GameCommandLine() + " " + flags);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The log without the lines that name what kind of run it was.
std::string RunLines(const std::string& log) {
    std::istringstream in(log);
    std::string line, out;
    while (std::getline(in, line)) {
        bool other = false;
        for (const char* kind : {"autoplay: playing in", "record: ", "replay: ", "kelvorin log"})
            other = other || line.starts_with(kind);
        if (!other) out += line + "\n";
    }
    return out;
}

// Each run kept here shows one thing of the game: a rule that changes shows
// up as a run that no longer reaches its events, or ends elsewhere.
TEST(KeptRuns, ReachTheirEventsToTheSameEnd) {
    const std::pair<const char*, const char*> runs[] = {
        {"smash", "] smash"},
        {"revive", "] revive"},
        {"level-up", "] level-up, level 2"},
        {"shop", "] ball 8 unlocked"},
    };
    for (auto [name, event] : runs) {
        ProgramRun run = Game("--headless --replay " + kRuns + "/" + name + ".kelreplay");
        EXPECT_EQ(run.exitCode, 0) << name << "\n" << run.output << kRerecord;
        EXPECT_NE(run.output.find(event), std::string::npos) << name << "\n" << run.output << kRerecord;
        EXPECT_NE(run.output.find(kSameEnd), std::string::npos) << name << "\n" << run.output << kRerecord;
    }
}

// A minute of misjudged play (deaths, revives, interstitials, visits home),
// recorded and replayed: the same log line for line, and a small file.
TEST(Replay, AMinuteRecordedNowReplaysWithTheSameLog) {
    kel::testing::TempDir dir;
    const std::string file = dir / "run.kelreplay";
    ProgramRun recorded = Game("--headless --autoplay --autoplay-skill 0.3 --seed 11 --frames 3600 --log " +
                               (dir / "recorded.log") + " --record " + file);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    ProgramRun replayed = Game("--headless --replay " + file + " --log " + (dir / "replayed.log"));
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find(kSameEnd), std::string::npos) << replayed.output;
    std::string lines = RunLines(ReadAll(dir / "recorded.log"));
    EXPECT_NE(lines.find("] game over"), std::string::npos) << "the minute shows a death";
    EXPECT_NE(lines.find("] home"), std::string::npos) << "and a visit home";
    EXPECT_EQ(RunLines(ReadAll(dir / "replayed.log")), lines);
    EXPECT_LT(ReadAll(file).size(), 10u * 1024) << "a minute of play";
}

// A run the player records lives in their own save; the replay never touches it.
TEST(Replay, PlaysOnTheRecordedSaveAndLeavesThePlayersAlone) {
    kel::testing::TempDir dir, save;
    const std::string file = dir / "run.kelreplay";
    ASSERT_EQ(Game("--headless --frames 5 --push-base off --data-dir " + save.Path()).exitCode, 0);
    ProgramRun recorded =
        Game("--headless --autoplay --seed 4 --frames 600 --data-dir " + save.Path() + " --record " + file);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    std::string saveAfter = ReadAll(save / "prefs.db");
    ProgramRun replayed = Game("--headless --replay " + file);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find(kSameEnd), std::string::npos) << replayed.output;
    EXPECT_EQ(ReadAll(save / "prefs.db"), saveAfter);
}

TEST(Replay, RefusesAFileItCannotPlayInOneLine) {
    kel::testing::TempDir dir;
    std::string kept = ReadAll(kRuns + "/revive.kelreplay");
    ASSERT_GT(kept.size(), 20u);
    std::string otherFormat = kept, otherRules = kept;
    otherFormat[replay::kMagic.size()] = 9;
    std::size_t rules = replay::kMagic.size() + 2;  // past the format and 'H': the header's length, then the rules
    while (kept[rules] & 0x80) ++rules;
    otherRules[rules + 1] = static_cast<char>(replay::kRulesVersion + 1);
    const std::pair<std::string, std::string> cases[] = {
        {otherFormat, "it was made by another build: replay format 9, this build reads 1"},
        {otherRules, "it was made by another build ("},
        {kept.substr(0, kept.size() - 3), "it is damaged: "},
        {"ring passed\n", "it is not a Kelvorin replay"},
    };
    for (auto& [bytes, says] : cases) {
        WriteAll(dir / "bad.kelreplay", bytes);
        ProgramRun run = Game("--headless --replay " + (dir / "bad.kelreplay"));
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_EQ(run.output.rfind("kelvorin: cannot replay '" + (dir / "bad.kelreplay") + "': " + says, 0), 0u)
            << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
    ProgramRun missing = Game("--headless --replay " + (dir / "none.kelreplay"));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("it cannot be opened"), std::string::npos) << missing.output;
}

// A recording that cannot be written is refused before the game writes
// anything of its own: no save, no log, only the one line that says why.
TEST(Replay, ARefusedRecordingWritesNothingElse) {
    kel::testing::TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    const std::pair<std::string, std::string> cases[] = {
        {dir / "no/such/folder.kelreplay", "No such file or directory"},
        {dir / "folder", "Is a directory"},
        {"/dev/full", "No space left on device"},
    };
    for (const auto& [target, why] : cases) {
        SCOPED_TRACE(target);
        // A data folder of its own: the player's save is not the test's to open.
        kel::testing::TempDir data;
        ProgramRun run = Game("--headless --frames 2 --data-dir " + data.Path() + " --log " + (dir / "run.log") +
                              " --record " + target);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.output, "kelvorin: cannot write the recording '" + target + "': " + why + "\n");
        EXPECT_TRUE(std::filesystem::is_empty(data.Path())) << "the game wrote in its data folder";
        EXPECT_FALSE(std::filesystem::exists(dir / "run.log"));
    }
}

// A build that plays a recording otherwise says so, and where, and fails:
// one that asks the SDK what the recorded run never asked leaves it there;
// one that ends elsewhere names both ends.
TEST(Replay, ABuildThatPlaysItOtherwiseSaysSo) {
    kel::testing::TempDir dir;
    replay::ReadResult read = replay::ReadFile(kRuns + "/revive.kelreplay");
    ASSERT_TRUE(read.recording) << read.error;
    replay::Recording noAnswer = *read.recording, otherEnd = *read.recording;
    std::erase_if(noAnswer.items, [](const replay::FrameItem& i) { return i.kind == replay::FrameItem::Kind::SdkAnswer; });
    ASSERT_LT(noAnswer.items.size(), read.recording->items.size()) << "the revive asks whether a video is ready";
    ASSERT_TRUE(otherEnd.end);
    otherEnd.end->score += 5;
    const std::pair<replay::Recording, std::string> cases[] = {
        {noAnswer, "replay: this build left the recording at frame "},
        {otherEnd, "replay: this build played the recording differently: it ended on score "},
    };
    for (auto& [rec, says] : cases) {
        WriteAll(dir / "run.kelreplay", replay::Encode(rec));
        ProgramRun run = Game("--headless --replay " + (dir / "run.kelreplay"));
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(kSameEnd), std::string::npos) << run.output;
    }
}

// What the SDK answered comes from the recording, not from the SDK standing in
// for it: a video the recording says was not ready, or was closed early,
// gives no revive.
TEST(Replay, TheSdksAnswersComeFromTheRecording) {
    kel::testing::TempDir dir;
    replay::ReadResult read = replay::ReadFile(kRuns + "/revive.kelreplay");
    ASSERT_TRUE(read.recording) << read.error;
    using Kind = replay::FrameItem::Kind;
    const std::pair<Kind, const char*> changes[] = {{Kind::SdkAnswer, "0"}, {Kind::SdkMessage, "adsIncentivizedAd|0"}};
    for (auto [kind, text] : changes) {
        replay::Recording rec = *read.recording;
        auto item = std::find_if(rec.items.rbegin(), rec.items.rend(), [kind](auto& i) { return i.kind == kind; });
        ASSERT_NE(item, rec.items.rend());
        item->text = text;
        WriteAll(dir / "run.kelreplay", replay::Encode(rec));
        ProgramRun run = Game("--headless --replay " + (dir / "run.kelreplay"));
        EXPECT_EQ(run.output.find("] revive"), std::string::npos) << text << "\n" << run.output;
        EXPECT_NE(run.output.find("] game over"), std::string::npos) << text << "\n" << run.output;
    }
}

// A run that never closed (the game crashed) keeps what it wrote each second.
TEST(Replay, ARunThatNeverClosedReplaysAsFarAsItGot) {
    kel::testing::TempDir dir;
    replay::ReadResult read = replay::ReadFile(kRuns + "/smash.kelreplay");
    ASSERT_TRUE(read.recording) << read.error;
    read.recording->end.reset();
    WriteAll(dir / "run.kelreplay", replay::Encode(*read.recording));
    ProgramRun run = Game("--headless --replay " + (dir / "run.kelreplay"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("] smash"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("it has no end: the recorded run did not close"), std::string::npos) << run.output;
}

}  // namespace
