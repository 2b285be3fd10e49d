// What the executable says when it cannot do what it was asked: one line, the
// right exit code, and never a silent run.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shared/TempDir.h"
#include "tests/support/GameCommand.h"
#include "tests/support/RunProgram.h"

namespace {

using testrun::LinesEqual;
using testrun::ProgramRun;
using testrun::RunProgram;

// The promotion stays off so nothing leaves this machine; a fresh data folder.
ProgramRun Kelvorin(const std::string& args, const std::string& env = "", const std::string& exe = KELVORIN_EXE) {
    // Each call gets its own folder, so no save carries over from one run to the next; it lives
    // until RunProgram has returned the finished run.
    kel::testing::TempDir data;
    // `env` goes in front of the program, so it may hold both options such as -u NAME and
    // NAME=value pairs. The options must come first, as env stops looking for them at the first
    // assignment.
    return RunProgram("env " + env + " " + kel::testing::GameCommandLine(exe) + " --push-base off --data-dir " + data.Path() + " " + args);
}

constexpr const char* kNoDisplay = "no display: run with --headless, or under xvfb-run";
// Clearing the two display variables leaves no server to connect to; SDL_VIDEODRIVER goes too, or
// a driver set in the caller's environment would be used and the run might not fail.
constexpr const char* kNoDisplayEnv = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

// Sound, text and the web are opened when first used, not linked: --help
// loads none of them, nor the picture codecs, and a headless run without the
// promotion neither sound, text nor the web (the loader names every library
// it opens under LD_DEBUG=files).
TEST(StartFailures, LibrariesARunDoesNotUseAreNeverLoaded) {
    struct Case {
        const char* args;
        std::vector<std::string> absent;
    };
    const std::vector<std::string> all = {"libSDL2_mixer", "libSDL2_ttf", "libSDL2_image", "libcurl"};
    // The headless list leaves out libSDL2_image: that run makes no claim about the picture
    // codecs.
    for (const Case& c : {Case{"--help", all}, Case{"--headless --frames 30", {"libSDL2_mixer", "libSDL2_ttf", "libcurl"}}}) {
        ProgramRun run = Kelvorin(c.args, "LD_DEBUG=files");
        EXPECT_EQ(run.exitCode, 0) << c.args;
        // The checks below look for names that are absent, so an output without any loader trace
        // would pass them all. SDL itself must show up first to prove that the trace was captured.
        ASSERT_NE(run.output.find("file=libSDL2-2.0"), std::string::npos) << "the loader said nothing: " << c.args;
        for (const std::string& library : c.absent)
            EXPECT_EQ(run.output.find("file=" + library), std::string::npos) << library << " loaded by " << c.args;
    }
}

// The built-in push address is refused before any connection (a reserved
// name), so a run that keeps it goes no further on the web: libcurl and the
// TLS library behind it are never loaded.
TEST(StartFailures, TheRefusedBuiltInPushAddressLoadsNoWebLibrary) {
    kel::testing::TempDir data;
    ProgramRun run = RunProgram("env LD_DEBUG=files " + kel::testing::GameCommandLine() +
                                " --headless --frames 120 --data-dir " + data.Path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("reserved name that never resolves"), std::string::npos) << run.output;
    for (const char* library : {"libcurl", "libcrypto"})
        EXPECT_EQ(run.output.find(std::string("file=") + library), std::string::npos) << library << " loaded";
}

// Without a display the run says so in its one line, before anything else
// (no complaint of a video driver first) and before it creates anything.
TEST(StartFailures, NoReachableDisplayEndsTheWindowedRunInOneLine) {
    struct Case {
        std::string env, says;
    } cases[] = {
        {kNoDisplayEnv, kNoDisplay},
        {"-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR DISPLAY=:64999",
         "no display: nothing answers at DISPLAY :64999 (is its X server running?); run with --headless, or under "
         "xvfb-run"},
        {"-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=screen-one",
         "no display: DISPLAY is 'screen-one', not a display name such as :0; run with --headless, or under xvfb-run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        kel::testing::TempDir data;
        const std::string folder = data / "kelvorin";
        ProgramRun run = RunProgram("env " + c.env + " " + kel::testing::GameCommandLine() +
                                    " --push-base off --frames 30 --data-dir " + folder);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_EQ(run.output, c.says + "\n");
        EXPECT_FALSE(std::filesystem::exists(folder)) << "made before the window was refused";
    }
}

TEST(StartFailures, ADriverAskedForOnPurposeIsNotCalledNoDisplay) {
    // The dummy driver needs no display, so the hint about xvfb-run would mislead here. Just the
    // absence of that line is checked, not the exit code.
    ProgramRun run = Kelvorin("--frames 3", "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(LinesEqual(run.output, kNoDisplay), 0) << run.output;
}

TEST(StartFailures, ALogFileThatCannotBeWrittenIsAnError) {
    kel::testing::TempDir folder;
    // The three paths fail at different points: /dev/full can be opened but refuses every write, a
    // folder cannot be opened for writing, and the last path has no parent folder. Opening the
    // file successfully is therefore not enough to accept it.
    struct Case {
        std::string path;
        std::string says;
    } cases[] = {
        {"/dev/full", "kelvorin: cannot write the log file '/dev/full': No space left on device"},
        {folder.Path(), "kelvorin: cannot write the log file '" + folder.Path() + "': Is a directory"},
        {folder / "missing/run.log", "kelvorin: cannot write the log file '" + (folder / "missing/run.log") +
                                          "': No such file or directory"},
    };
    for (const Case& c : cases) {
        ProgramRun run = Kelvorin("--headless --frames 1 --log " + c.path);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_EQ(LinesEqual(run.output, c.says), 1) << run.output;
    }
}

TEST(StartFailures, ADataFolderThatCannotBeMadeSaysWhyInOneLine) {
    kel::testing::TempDir folder;
    // A plain file stands where the folder should be. Both the file itself and a path below it
    // give "Not a directory".
    const std::string file = folder / "a-file";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    for (const std::string& dir : {file, file + "/inside"}) {
        // Built by hand because Kelvorin() adds a --data-dir of its own.
        ProgramRun run = RunProgram("env " + kel::testing::GameCommandLine() + " --push-base off --headless --frames 1 --data-dir " + dir);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_EQ(LinesEqual(run.output, "kelvorin: cannot use the data folder '" + dir + "': Not a directory"), 1) << run.output;
        EXPECT_EQ(run.output.find("files:"), std::string::npos) << "said twice\n" << run.output;
    }
}

// An output file the user names never lands on a file the game keeps in its
// data folder ("--log prefs.db" would empty the save before the store opened);
// any other name there is the user's to write.
TEST(StartFailures, OutputsOverTheGamesOwnFilesAreRefused) {
    kel::testing::TempDir data;
    // The windowed case needs no display to be refused: a driver that shows nothing.
    const std::string game = "env SDL_VIDEODRIVER=dummy " + kel::testing::GameCommandLine() + " --push-base off --sdk none --data-dir " + data.Path();
    ASSERT_EQ(RunProgram(game + " --headless --frames 5").exitCode, 0);
    const std::string save = data / "prefs.db";
    ASSERT_TRUE(std::filesystem::exists(save));
    const auto before = std::filesystem::file_size(save);
    std::filesystem::create_symlink(save, data / "link.log");
    for (const std::string& flags :
         {"--headless --frames 5 --log " + save, "--headless --frames 5 --log " + (data / "link.log"),
          "--headless --frames 5 --log " + (data / "prefs.db-wal"), "--headless --frames 5 --log " + (data / "prefs.db.lock"),
          "--headless --frames 5 --log " + (data / "analytics.jsonl.1"), "--headless --frames 5 --log " + (data / "leaderboard.db"),
          "--headless --frames 5 --log " + data.Path(), "--frames 5 --screenshot " + (data / "push/shot.png")}) {
        SCOPED_TRACE(flags);
        ProgramRun run = RunProgram(game + " " + flags);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("is a file the game keeps in its data folder " + data.Path()), std::string::npos)
            << run.output;
        EXPECT_EQ(std::filesystem::file_size(save), before);
    }
    for (const char* name : {"run.log", "prefs.dbx.log", "logs/run.log"}) {
        SCOPED_TRACE(name);
        std::filesystem::create_directories(data / "logs");
        ProgramRun run = RunProgram(game + " --headless --frames 5 --log " + (data / name));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_GT(std::filesystem::file_size(data / name), 0u);
    }
    EXPECT_EQ(std::filesystem::file_size(save), before);
}

// Two outputs in one file would write over each other, so that neither is
// whole: refused before anything is written, however the paths are spelt.
TEST(StartFailures, TwoOutputsInOneFileAreRefused) {
    kel::testing::TempDir dir;
    std::filesystem::create_directory(dir / "data");
    std::filesystem::create_directory(dir / "out");
    std::filesystem::create_directory_symlink(dir / "out", dir / "linked");
    const std::string game = "env SDL_VIDEODRIVER=dummy " + kel::testing::GameCommandLine() +
                             " --push-base off --sdk none --frames 5 --data-dir " + (dir / "data");
    struct Case {
        std::string flags, says;
    };
    const std::string run = dir / "out/run";
    const Case cases[] = {
        {"--headless --record " + run + " --log " + run, "--log and --record"},
        {"--headless --log " + run + " --record " + (dir / "out/../out/run"), "--log and --record"},
        {"--headless --log " + run + " --record " + (dir / "linked/run"), "--log and --record"},
        {"--log " + run + " --screenshot " + run, "--log and --screenshot"},
        {"--screenshot " + run + " --record " + run, "--screenshot and --record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        ProgramRun out = RunProgram(game + " " + c.flags);
        EXPECT_EQ(out.exitCode, 2) << out.output;
        EXPECT_EQ(out.output.rfind("kelvorin: " + c.says + " name the same file '", 0), 0u) << out.output;
        EXPECT_FALSE(std::filesystem::exists(run));
        EXPECT_TRUE(std::filesystem::is_empty(dir / "data")) << "the game wrote in its data folder";
    }
    // A replay read, then written over by the log: the recording would be lost.
    const std::string kelvorin = kel::testing::GameCommandLine(), kept = dir / "kept.kelreplay";
    ASSERT_EQ(RunProgram(kelvorin + " --headless --autoplay --seed 2 --frames 5 --sdk none --record " + kept).exitCode, 0);
    const auto size = std::filesystem::file_size(kept);
    ProgramRun replayed = RunProgram(kelvorin + " --headless --replay " + kept + " --log " + kept);
    EXPECT_EQ(replayed.exitCode, 2) << replayed.output;
    EXPECT_NE(replayed.output.find("\nkelvorin: --replay and --log name the same file '"), std::string::npos)
        << replayed.output;
    EXPECT_EQ(std::filesystem::file_size(kept), size);
}

// Without a usable class path the jni SDK says so once, before its calls fail.
TEST(StartFailures, TheJniSdkWithoutItsClassesSaysSoOnceAtStart) {
    // The cases are no class path at all, a bad one from the flag and a bad one from the variable;
    // the last two messages must name their source. The variable is unset in the first two so that
    // the caller's environment cannot supply a path.
    struct Case {
        std::string env, flags, says;
    } cases[] = {
        {"-u KELVORIN_SDK_CLASSPATH", "",
         "jni SDK: no class path for com.plovex.sdk.AppPlugin: give --sdk-classpath DIR or set "
         "KELVORIN_SDK_CLASSPATH; every SDK call will fail"},
        {"-u KELVORIN_SDK_CLASSPATH", "--sdk-classpath /nonexistent/sdk",
         "jni SDK: the class path entry '/nonexistent/sdk' (from --sdk-classpath) does not exist; every SDK call "
         "will fail"},
        {"KELVORIN_SDK_CLASSPATH=/nonexistent/env", "",
         "jni SDK: the class path entry '/nonexistent/env' (from KELVORIN_SDK_CLASSPATH) does not exist; every SDK "
         "call will fail"},
    };
    for (const Case& c : cases) {
        ProgramRun run = Kelvorin("--headless --frames 120 --sdk jni " + c.flags, c.env);
        // A missing SDK makes its calls fail but does not end the game, so the run still exits
        // with 0.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(LinesEqual(run.output, c.says), 1) << run.output;
        std::size_t said = run.output.find(c.says), failed = run.output.find("not find func");
        // Checked apart from the order below: npos is larger than any position, so a run without a
        // failed call would satisfy the comparison.
        EXPECT_NE(failed, std::string::npos) << run.output;
        EXPECT_LT(said, failed) << run.output;
    }
}

// A copy of the build folder finds the engine's Java classes beside its own
// executable, not in the tree it was built in.
TEST(StartFailures, ACopiedBuildFindsItsJavaClassesBesideIt) {
    namespace fs = std::filesystem;
    kel::testing::TempDir copy;
    fs::path built = fs::path(KELVORIN_EXE).parent_path();
    // Just the executable and its java-engine folder are copied; the SDK's test classes are still
    // passed by flag from where they were built.
    fs::copy_file(KELVORIN_EXE, copy / "kelvorin");
    fs::copy(built / "java-engine", copy / "java-engine", fs::copy_options::recursive);
    std::string sdk = std::string("--headless --frames 120 --sdk jni --sdk-classpath ") + KEL_JAVA_TESTSDK_CLASSES;

    // The variable is unset so that the folder beside the copy is the one being tested.
    ProgramRun works = Kelvorin(sdk, "-u KELVORIN_ENGINE_CLASSPATH", copy / "kelvorin");
    EXPECT_EQ(works.exitCode, 0) << works.output;
    EXPECT_EQ(LinesEqual(works.output, "init:"), 1) << works.output;
    EXPECT_EQ(works.output.find("jni SDK unavailable"), std::string::npos) << works.output;
    EXPECT_EQ(works.output.find("not find func"), std::string::npos) << works.output;

    // The classes in the build tree are still there, so a run that fell back on them would start
    // the SDK and fail this check.
    fs::remove_all(copy / "java-engine");
    ProgramRun without = Kelvorin(sdk, "-u KELVORIN_ENGINE_CLASSPATH", copy / "kelvorin");
    EXPECT_NE(without.output.find("jni SDK unavailable"), std::string::npos) << without.output;
    EXPECT_NE(without.output.find(copy / "java-engine"), std::string::npos) << "names where it looked\n"
                                                                               << without.output;

    // The copy still has no java-engine folder, so the variable alone must lead to the classes.
    ProgramRun byVariable =
        Kelvorin(sdk, "KELVORIN_ENGINE_CLASSPATH=" + (built / "java-engine").string(), copy / "kelvorin");
    EXPECT_EQ(byVariable.output.find("jni SDK unavailable"), std::string::npos) << byVariable.output;
}

}  // namespace
