/*
 * Checks where the game's data folder is placed and which names and files may be used in it, on
 * real temporary folders. The chosen folder is state shared by the whole process: after a Reset,
 * the next Path() call chooses again from the environment, so a test sets its variables first,
 * then resets, then asks. Refusals come back as false, an empty string or nullopt, together with
 * one log line. Log captures are therefore opened after the setup, and anew for each case, so that
 * the count belongs to a single call.
 */
#include "engine/platform/DataFolder.h"

#include "engine/core/Log.h"
#include "tests/platform/ScopedEnv.h"
#include "shared/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace kel {
namespace {

using testing::TempDir;

// Gives bare names in whatever order the file system lists them, so callers compare with an empty
// list or a single name. Hidden files are listed too, which is how a leftover temporary would
// show. Throws if the folder is missing.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    return names;
}

class DataFolderTest : public ::testing::Test {
protected:
    TempDir dir;
    // Runs before the dir member is destroyed, so the process does not go on pointing at a deleted
    // folder in the next test.
    void TearDown() override { DataFolder::Reset(); }
};

TEST_F(DataFolderTest, SetCreatesTheFolderAndCombineJoinsNames) {
    const std::string folder = dir / "a/b/data";
    // Neither a nor a/b exists yet, so missing parents must be made too. The trailing slash must
    // be dropped, or the joined names below would hold a double one.
    EXPECT_TRUE(DataFolder::Set(folder + "/"));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(DataFolder::Path(), folder);
    EXPECT_EQ(DataFolder::Combine("kelvorin.csv"), folder + "/kelvorin.csv");
    EXPECT_EQ(DataFolder::Combine("cache/x.png"), folder + "/cache/x.png");
}

TEST_F(DataFolderTest, SetReportsAFolderThatCannotBeMade) {
    // A regular file stands where a parent folder is needed, so making the folder fails whatever
    // the permissions are.
    ASSERT_TRUE(files::WriteText(dir / "file", "x"));
    LogCapture log;
    EXPECT_FALSE(DataFolder::Set(dir / "file/data"));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(DataFolderTest, DefaultIsSdlsPrefPath) {
    // Has to come before the Reset, since the folder is chosen from the variable afterwards.
    testing::ScopedEnv dataHome("XDG_DATA_HOME", dir.Path().c_str());
    DataFolder::Reset();
    EXPECT_EQ(DataFolder::Path(), dir / "Kelvorin/kelvorin");
    EXPECT_TRUE(fs::is_directory(dir / "Kelvorin/kelvorin"));
}

// An XDG_DATA_HOME that is not an absolute path is passed over for HOME's
// place: a relative one would move the save with the folder the game was
// started from, an empty one to the top of the file system.
TEST_F(DataFolderTest, AnXdgDataHomeThatIsNotAbsoluteIsPassedOver) {
    testing::ScopedEnv home("HOME", (dir / "home").c_str());
    // The home has to exist: one that cannot be used sends the choice on to a temporary folder
    // instead.
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "started-here");
    const fs::path startedFrom = fs::current_path();
    fs::current_path(dir / "started-here");  // where a relative one would land
    for (const char* value : {"", "relative/data", "./data", "data/"}) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + value);
        testing::ScopedEnv dataHome("XDG_DATA_HOME", value);
        DataFolder::Reset();
        EXPECT_EQ(DataFolder::Path(), dir / "home/.local/share/Kelvorin/kelvorin");
        // A relative value that was followed, even briefly, would have left a folder here.
        EXPECT_TRUE(Names(dir / "started-here").empty());
    }
    // The working directory belongs to the whole process, and the one in use now is deleted with
    // dir.
    fs::current_path(startedFrom);
}

TEST_F(DataFolderTest, NamesThatWouldLeaveTheFolderAreRefused) {
    DataFolder::Set(dir.Path());
    // Besides paths that climb, start at the root or have empty parts, this covers control
    // characters and the Unicode direction marks, which can make a name read differently on screen
    // than it is stored. The name with a zero byte needs its length given, or the string would end
    // at "a", a valid name.
    const std::string refused[] = {"", ".", "..", "../x", "a/../b", "/etc/passwd", "a//b", "a/", "./a", "a\\b",
                                   std::string("a\0b", 3), "a\tb", "x\x1b[2Jy", "del\x7f", "c1\u0085",
                                   "gpj.\u202Eexe", "dir/\u2066x", "\u200Fx", "x\u061C"};
    for (const std::string& bad : refused) {
        SCOPED_TRACE(bad);
        LogCapture log;
        EXPECT_EQ(DataFolder::Combine(bad), "");
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    // Dots are refused only as a whole path part, not inside a name. Control characters must be
    // looked for by code point and not by byte: 画 is E7 94 BB in UTF-8, and its 94 would pass for
    // a control character between 80 and 9F. U+00A0 lies just above that range.
    for (std::string good : {"x.jpg", "..x", "a..b", ".hidden", "画.jpg", "\u00a0x", "é"}) {
        EXPECT_EQ(DataFolder::Combine(good), dir / good);
        EXPECT_TRUE(DataFolder::IsPlainFileName(good)) << good;
    }
    // Stricter than Combine, which accepts "cache/x.png": a plain file name has no folder part.
    for (std::string notPlain : {"", "..", "cache/x.png", "a\\b"})
        EXPECT_FALSE(DataFolder::IsPlainFileName(notPlain)) << notPlain;
}

TEST_F(DataFolderTest, WriteReplacesAtomicallyAndLeavesNoTemporary) {
    const std::string path = dir / "push.csv";
    EXPECT_FALSE(files::Exists(path));
    ASSERT_TRUE(files::WriteText(path, "a long first version of the file"));
    EXPECT_TRUE(files::Exists(path));
    // Shorter than what it replaces, so writing over the old file without cutting it would leave
    // the old tail behind.
    ASSERT_TRUE(files::WriteText(path, "short"));
    EXPECT_EQ(files::ReadText(path), "short");
    ASSERT_TRUE(files::WriteText(path, ""));
    // An empty file reads as an empty string, which is distinct from the nullopt of a failed read.
    EXPECT_EQ(files::ReadText(path), "");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"push.csv"});
}

TEST_F(DataFolderTest, BytesRoundTripExactly) {
    // Zero bytes would end a C string early, and line-end bytes would be altered by a text
    // conversion.
    const std::vector<std::uint8_t> bytes = {0xFF, 0xD8, 0x00, 0x0A, 0x0D, 0x00, 0xFF, 0xD9};
    ASSERT_TRUE(files::WriteBytes(dir / "img.jpg", bytes));
    std::optional<std::string> back = files::ReadText(dir / "img.jpg");
    ASSERT_TRUE(back);
    EXPECT_EQ(std::vector<std::uint8_t>(back->begin(), back->end()), bytes);
}

TEST_F(DataFolderTest, FailuresLogAndLeaveNothingBehind) {
    struct Case {
        const char* name;
        std::string path;
    };
    fs::create_directory(dir / "taken");
    // The cases fail at different points: no folder to write in, a name already held by a folder,
    // and paths without a file name. Whatever a write had begun by then must be gone again.
    for (const Case& c : {Case{"missing folder", dir / "nowhere/x.txt"}, Case{"target is a folder", dir / "taken"},
                          Case{"no file name", dir / "taken/"}, Case{"empty", ""}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(files::WriteText(c.path, "text"));
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    // Also shows that writing does not make missing parents, unlike DataFolder::Set: "nowhere" is
    // still absent.
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"taken"});
    EXPECT_TRUE(Names(dir / "taken").empty());
}

TEST_F(DataFolderTest, ReadingWhatIsNotThereLogsAndGivesNothing) {
    fs::create_directory(dir / "folder");
    // A folder and an empty path count as unreadable just like a missing file, and none of them
    // may throw.
    for (const std::string& path : {dir / "absent.txt", dir / "folder", std::string()}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_EQ(files::ReadText(path), std::nullopt);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST_F(DataFolderTest, OnlyPlainFilesAreReadAndReadsAreCapped) {
    // Stands for the rest of the disk: the links made in dir lead to a file that is readable in
    // itself, so a refusal can only be due to how it is reached.
    TempDir outside;
    ASSERT_TRUE(files::WriteText(outside / "secret", "outside"));
    fs::create_symlink(outside / "secret", dir / "link");
    // A hard link looks like a regular file and is told apart only by its link count, here 2.
    fs::create_hard_link(outside / "secret", dir / "hard");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // opening it blocking would hang the start
    // Reading this to its end would never finish. It is refused for being a link, before its size
    // could matter.
    fs::create_symlink("/dev/zero", dir / "endless");
    ASSERT_TRUE(files::WriteText(dir / "big", std::string(2000, 'x')));
    struct Case {
        const char* name;
        std::size_t cap;
        const char* why;
    };
    // The reason is compared word for word, so each case must fail for its own cause and not by
    // chance for another. For the big file the cap is one byte short of its 2000.
    for (const Case& c : {Case{"link", files::kReadCap, "it is a link"},
                          Case{"hard", files::kReadCap, "it has other hard links"},
                          Case{"fifo", files::kReadCap, "it is not a regular file"},
                          Case{"endless", files::kReadCap, "it is a link"},
                          Case{"big", 1999, "larger than 1999 bytes"}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(files::ReadText(dir / c.name, c.cap), std::nullopt);
        EXPECT_EQ(log.Count("files: cannot read " + (dir / c.name) + ": " + c.why), 1);
    }
    // The cap is inclusive: 2000 bytes pass under a cap of 2000. Over it the read fails as a whole
    // and does not return a shortened text.
    EXPECT_EQ(files::ReadText(dir / "big", 2000), std::string(2000, 'x'));
    EXPECT_EQ(files::NotAPlainFile(dir / "big"), "");
    // Nothing there is no objection either, so an empty answer does not prove that the file
    // exists.
    EXPECT_EQ(files::NotAPlainFile(dir / "absent"), "");
    EXPECT_EQ(files::NotAPlainFile(dir / "link"), "it is a link");
}

TEST_F(DataFolderTest, SubfolderIsARealFolderOfItsOwn) {
    DataFolder::Set(dir.Path());
    EXPECT_EQ(DataFolder::Subfolder("push"), dir / "push");
    EXPECT_TRUE(fs::is_directory(dir / "push"));
    TempDir outside;
    // The target is a real, writable folder, so only the link itself can be the reason to refuse.
    fs::create_symlink(outside.Path(), dir / "linked");
    ASSERT_TRUE(files::WriteText(dir / "file", "x"));
    // Pairs a folder name with its exact log line. The first two are valid names with something in
    // the way, so the line tells the player what to move; the others fail on the name alone,
    // before any path is built from it.
    const std::pair<const char*, std::string> refused[] = {
        {"linked", "files: no folder " + (dir / "linked") +
                       ": it is a link, which is not followed; move it away and the game makes the folder"},
        {"file", "files: no folder " + (dir / "file") +
                     ": it is a file, not a folder; move it away and the game makes the folder"},
        {"..", "files: refusing the folder name \"..\""},
        {"a/b", "files: refusing the folder name \"a/b\""},
        {"", "files: refusing the folder name \"\""},
    };
    for (const auto& [name, says] : refused) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(DataFolder::Subfolder(name), "");
        EXPECT_EQ(log.Infos(), std::vector<std::string>{says});
    }
    // A data folder that takes no new folder (read-only, not the game's to write).
    DataFolder::Set("/proc");
    // Opened after Set, so only what Subfolder says is captured. /proc refuses new folders even to
    // root, so the case does not depend on which user runs the tests.
    LogCapture log;
    EXPECT_EQ(DataFolder::Subfolder("push"), "");
    EXPECT_EQ(log.Infos(), std::vector<std::string>{"files: no folder /proc/push: it cannot be made (No such file or "
                                                    "directory); the data folder /proc must take new folders for it"});
}

TEST_F(DataFolderTest, ARelativeFolderIsMadeAbsoluteOnce) {
    const fs::path before = fs::current_path();
    fs::current_path(dir.Path());
    DataFolder::Set("rel/data");
    // Going back before asking is the point: a path resolved only when read would now lead to the
    // old working directory.
    fs::current_path(before);
    EXPECT_EQ(DataFolder::Path(), dir / "rel/data");
    EXPECT_TRUE(fs::is_directory(dir / "rel/data"));
}

// With no usable home and no --data-dir: a private folder of the run, said once,
// never the top of the file system nor a fixed name others could make first.
TEST_F(DataFolderTest, NoUsableHomeGivesAPrivateFolderOfTheRun) {
    testing::ScopedEnv dataHome("XDG_DATA_HOME", nullptr);
    // Null unsets the variable. This one object is changed through Set in the loop and puts the
    // original value back at the end of the test.
    testing::ScopedEnv home("HOME", nullptr);
    std::vector<std::string> seen;
    // The cast gives the list a single element type; a bare nullptr among string literals would
    // not compile here.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home", "/nonexistent-home-of-kelvorin"}) {
        SCOPED_TRACE(value ? value : "(unset)");
        home.Set(value);
        DataFolder::Reset();
        LogCapture log;
        std::string folder = DataFolder::Path();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find("removed at exit"), std::string::npos) << log.Lines()[0].text;
        // The same path is also reported as made for this run, which a folder in a real home is
        // not.
        EXPECT_EQ(DataFolder::MadeForThisRun(), folder);
        EXPECT_NE(log.Lines()[0].text.find(folder), std::string::npos) << log.Lines()[0].text;
        EXPECT_TRUE(folder.starts_with(fs::temp_directory_path().string() + "/kelvorin-data-")) << folder;
        // lstat does not follow links, so a link in this place would fail the folder check instead
        // of passing for its target.
        struct stat info {};
        ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // The mask drops the file type bits and leaves the permissions: full access for the owner,
        // none for others.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        seen.push_back(folder);
        // With the folder gone its name is free again, so a fixed or merely next-free name would
        // come back in the next round.
        fs::remove_all(folder);
    }
    // std::unique only finds equal neighbours, hence the sort; it returns the end when there was
    // no duplicate.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "a folder name came back";

    home.Set(dir.Path().c_str());  // a real home: the usual place, quietly
    DataFolder::Reset();
    LogCapture log;
    EXPECT_EQ(DataFolder::Path(), dir / ".local/share/Kelvorin/kelvorin");
    EXPECT_TRUE(log.Lines().empty());
    // The mark left by the earlier rounds is cleared once a lasting folder is chosen.
    EXPECT_EQ(DataFolder::MadeForThisRun(), "");
}

}  // namespace
}  // namespace kel
