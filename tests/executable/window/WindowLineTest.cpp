// The executable in a real window: the video driver it says it got, a reader
// of its output that goes away, and the libraries its first frame waits for.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "shared/TempDir.h"
#include "tests/support/GameCommand.h"
#include "tests/support/RunProgram.h"

namespace {

TEST(WindowLine, NamesTheVideoDriver) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    kel::testing::TempDir data;
    testrun::ProgramRun run =
        testrun::RunProgram(kel::testing::GameCommandLine() + " --push-base off --frames 3 --data-dir " + data.Path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(" pixels), x11, "), std::string::npos) << run.output;
}

// On a software rasterizer (the tests' llvmpipe) the window draws
// single-sampled and says so; --msaa asks for samples there too.
TEST(WindowLine, MultisamplingIsOffInSoftwareUnlessAskedFor) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    struct Case {
        const char* flags;
        const char* said;
    };
    const Case cases[] = {{"", "multisample: off, as "}, {" --msaa 4", "multisample: 4x"}, {" --msaa 2", "multisample: 2x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        kel::testing::TempDir data;
        testrun::ProgramRun run = testrun::RunProgram(kel::testing::GameCommandLine() + c.flags +
                                                      " --push-base off --frames 2 --data-dir " + data.Path());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        if (run.output.find("llvmpipe") == std::string::npos) GTEST_SKIP() << "not a software rasterizer";
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    }
}

// The reader of the window's output going away (a pipe into a pager the
// player quits) leaves the game playing to its end: nothing is cut short.
TEST(WindowLine, AReaderThatWentAwayLeavesTheGamePlaying) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    kel::testing::TempDir data, out;
    const std::string shot = out.Path() + "/last.png", code = out.Path() + "/code";
    testrun::ProgramRun run = testrun::RunProgram("{ " + kel::testing::GameCommandLine() +
                                                  " --push-base off --frames 30 --data-dir " + data.Path() +
                                                  " --screenshot " + shot + "; echo $? > " + code + "; } | true");
    std::ifstream ended(code);
    std::string status;
    std::getline(ended, status);
    EXPECT_EQ(status, "0") << run.output;
    EXPECT_TRUE(std::filesystem::exists(shot)) << "the run was cut short";
}

// Sound, text, pictures and the web are opened when first used, and in a
// window not before the first frame is on screen: a run of one frame ends
// first and loads none of them (the loader names every library it opens
// under LD_DEBUG=files), the promotion's check, which the first frame
// starts, included.
TEST(FirstFrame, LoadsNoLibraryOpenedOnFirstUse) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    kel::testing::TempDir data;
    testrun::ProgramRun run = testrun::RunProgram("env LD_DEBUG=files " + kel::testing::GameCommandLine() +
                                                  " --push-base http://127.0.0.1:9 --frames 1 --data-dir " +
                                                  data.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("file=libSDL2-2.0"), std::string::npos) << "the loader said nothing";
    ASSERT_NE(run.output.find("windowed run ended after 1 frames"), std::string::npos) << run.output;
    for (const char* library : {"libSDL2_mixer", "libSDL2_ttf", "libSDL2_image", "libcurl"})
        EXPECT_EQ(run.output.find(std::string("file=") + library), std::string::npos) << library << " loaded";
}

}  // namespace
