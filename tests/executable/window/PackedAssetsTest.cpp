// The game as it is installed: the executable and its asset pack in a folder
// of their own, far from the build's assets folder, which it never reads.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "shared/TempDir.h"
#include "tests/support/GameCommand.h"
#include "tests/support/RunProgram.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Installed {
    kel::testing::TempDir folder, data;
    testrun::ProgramRun run;
    std::string shot;
};

// Copies (a link would lead SDL back to the build) the executable, and the
// pack as `pack` says: the build's, none, or these bytes; then plays 40 frames.
void Play(Installed& game, const char* pack) {
    fs::copy_file(KELVORIN_EXE, game.folder / "kelvorin");
    if (pack && std::string(pack) == "build")
        fs::copy_file(fs::path(KELVORIN_EXE).parent_path() / "kelvorin.pak", game.folder / "kelvorin.pak");
    else if (pack)
        std::ofstream(game.folder / "kelvorin.pak", std::ios::binary) << pack;
    game.shot = game.folder / "shot.png";
    game.run = testrun::RunProgram("env -u KELVORIN_ASSETS " + kel::testing::GameCommandLine(game.folder / "kelvorin") +
                                   " --push-base off --frames 40 --data-dir " + game.data.Path() +
                                   " --screenshot " + game.shot);
}

TEST(PackedAssets, TheGameReadsEverythingFromThePackBesideIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    Installed packed, bare;
    Play(packed, "build");
    ASSERT_EQ(packed.run.exitCode, 0) << packed.run.output;
    EXPECT_EQ(testrun::LinesEqual(packed.run.output, "assets: from the pack " + (packed.folder / "kelvorin.pak") +
                                                         " (31 files)"),
              1)
        << packed.run.output;
    for (const char* trouble : {"missing or unreadable", "text: ", "unreadable"})
        EXPECT_EQ(packed.run.output.find(trouble), std::string::npos) << trouble << "\n" << packed.run.output;

    // The same game without the pack plays on, says why once, and shows
    // no text and no pictures: what the first run drew came from the pack.
    Play(bare, nullptr);
    ASSERT_EQ(bare.run.exitCode, 0) << bare.run.output;
    EXPECT_EQ(testrun::LinesEqual(bare.run.output, "assets: no " + (bare.folder / "kelvorin.pak") +
                                                       "; playing without fonts, sounds and pictures"),
              1)
        << bare.run.output;
    EXPECT_NE(bare.run.output.find("generated assets missing or unreadable (23)"), std::string::npos);
    EXPECT_NE(ReadAll(packed.shot), ReadAll(bare.shot));
}

TEST(PackedAssets, ADamagedPackIsSaidAndTheGamePlaysWithoutIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    Installed game;
    Play(game, "KELPACK1\x05");
    ASSERT_EQ(game.run.exitCode, 0) << game.run.output;
    EXPECT_EQ(testrun::LinesEqual(game.run.output, "assets: the pack " + (game.folder / "kelvorin.pak") +
                                                       " is damaged: too short for an asset pack (9 bytes)"
                                                       "; playing without fonts, sounds and pictures"),
              1)
        << game.run.output;
    EXPECT_TRUE(fs::exists(game.shot));
}

}  // namespace
