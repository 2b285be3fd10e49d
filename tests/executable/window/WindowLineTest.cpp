// The executable in a real window says which video driver it got.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "shared/TempDir.h"
#include "tests/support/RunProgram.h"

namespace {

TEST(WindowLine, NamesTheVideoDriver) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    kel::testing::TempDir data;
    testrun::ProgramRun run =
        testrun::RunProgram(std::string(KELVORIN_EXE) + " --push-base off --frames 3 --data-dir " + data.Path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(" pixels), x11, "), std::string::npos) << run.output;
}

}  // namespace
