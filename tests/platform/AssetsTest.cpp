// The one asset reader: a pack, a folder, names that cannot leave either, and
// packs a careless or hostile build could leave behind.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/AssetPack.h"
#include "engine/platform/AssetStream.h"
#include "engine/platform/Assets.h"
#include "shared/TempDir.h"

namespace kel {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(const std::string& s) { return Bytes(s.begin(), s.end()); }

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

class AssetsTest : public ::testing::Test {
protected:
    ~AssetsTest() override { Assets::Reset(); }
    const std::map<std::string, Bytes> files = {
        {"fonts/a.ttf", Of("first file")}, {"sounds/b.wav", Of("second")}, {"empty", {}}, {"c", Of("third, last")}};
    testing::TempDir dir;
    LogCapture log;
};

// The same files, read from a pack and from a folder, come out byte for byte.
TEST_F(AssetsTest, APackAndAFolderGiveTheSameBytes) {
    WriteFile(dir / "game.pak", MakePack(files));
    for (const auto& [name, bytes] : files) WriteFile(dir / ("folder/" + name), bytes);
    for (const std::string& source : {dir / "game.pak", dir / "folder"}) {
        SCOPED_TRACE(source);
        ASSERT_TRUE(Assets::Use(source));
        for (const auto& [name, bytes] : files) {
            EXPECT_TRUE(Assets::Has(name)) << name;
            std::optional<Bytes> read = Assets::Read(name);
            ASSERT_TRUE(read.has_value()) << name;
            EXPECT_EQ(*read, bytes) << name;
        }
        EXPECT_FALSE(Assets::Has("sounds/none.wav"));
        EXPECT_FALSE(Assets::Read("sounds/none.wav").has_value());
        EXPECT_FALSE(Assets::Read("fonts/a.ttf", 3).has_value()) << "larger than asked for";
    }
    EXPECT_TRUE(log.Lines().empty());
}

// An asset name never reaches a file outside its source, whatever is there.
TEST_F(AssetsTest, NamesThatWouldLeaveTheSourceAreRefused) {
    WriteFile(dir / "secret", Of("outside"));
    WriteFile(dir / "folder/inside", Of("inside"));
    ASSERT_TRUE(Assets::Use(dir / "folder"));
    for (const char* name : {"../secret", "/etc/passwd", "a//b", "./inside", "inside/", "", "a\\b", "x/../inside"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsAssetName(name));
        EXPECT_FALSE(Assets::Read(name).has_value());
        EXPECT_FALSE(Assets::Has(name));
    }
    EXPECT_TRUE(Assets::Read("inside").has_value());
}

// A file inside the pack is a window on it: reads and seeks stop at its own
// ends, never in the file after it.
TEST_F(AssetsTest, AnAssetStreamStaysInsideItsFile) {
    WriteFile(dir / "game.pak", MakePack(files));
    ASSERT_TRUE(Assets::Use(dir / "game.pak"));
    SDL_RWops* rw = OpenAsset("c");  // "third, last": the first in name order, "fonts/a.ttf" after it
    ASSERT_NE(rw, nullptr) << SDL_GetError();
    EXPECT_EQ(SDL_RWsize(rw), 11);
    char buffer[64] = {};
    EXPECT_EQ(SDL_RWseek(rw, -4, RW_SEEK_END), 7);
    EXPECT_EQ(SDL_RWread(rw, buffer, 1, sizeof buffer), 4u);
    EXPECT_EQ(std::string(buffer, 4), "last");
    EXPECT_EQ(SDL_RWread(rw, buffer, 1, sizeof buffer), 0u) << "at its end";
    EXPECT_LT(SDL_RWseek(rw, 12, RW_SEEK_SET), 0);
    EXPECT_LT(SDL_RWseek(rw, -1, RW_SEEK_SET), 0);
    EXPECT_EQ(SDL_RWtell(rw), 11) << "a refused seek moves nothing";
    EXPECT_EQ(SDL_RWseek(rw, 0, RW_SEEK_SET), 0);
    EXPECT_EQ(SDL_RWread(rw, buffer, 4, 3), 2u) << "only whole objects of what is left";
    EXPECT_EQ(std::string(buffer, 8), "third, l");
    EXPECT_EQ(SDL_RWwrite(rw, "x", 1, 1), 0u);
    SDL_RWclose(rw);

    SDL_RWops* first = OpenAsset("fonts/a.ttf");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SDL_RWread(first, buffer, 1, sizeof buffer), 10u) << "not into the next file";
    SDL_RWclose(first);
    SDL_RWops* empty = OpenAsset("empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SDL_RWread(empty, buffer, 1, sizeof buffer), 0u);
    SDL_RWclose(empty);
}

// A pack that is not one, or is damaged, is refused at once with a reason,
// and every read after it fails quietly instead of reading garbage.
TEST_F(AssetsTest, DamagedPacksAreRefusedWithAReason) {
    const Bytes good = MakePack(files);
    auto with = [&](std::size_t at, std::uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    Bytes twice = MakePack({{"aa", Of("1")}, {"ab", Of("2")}});
    twice[12 + 20 + 2 + 1] = 'a';  // the second name, "ab", becomes "aa"
    Bytes unsafe = MakePack({{"x/..", Of("1")}});  // MakePack trusts its caller; the reader does not
    struct Case {
        const char* what;
        Bytes bytes;
        const char* why;
    };
    const Case cases[] = {
        {"an empty file", {}, "too short for an asset pack (0 bytes)"},
        {"a header cut short", Bytes(good.begin(), good.begin() + 11), "too short for an asset pack (11 bytes)"},
        {"another kind of file", Of("PK\x03\x04 a zip, say"), "not an asset pack"},
        {"the index cut short", Bytes(good.begin(), good.begin() + 30), "its index is cut short"},
        {"the data cut short", Bytes(good.begin(), good.end() - 1), "lies past the pack's end"},
        {"a count no file could hold", with(11, 0x7F), "more than a pack holds"},
        {"an offset past the end", with(12 + 2 + 1 + 7, 0x40), "lies past the pack's end"},
        {"a name twice", twice, "a name is there twice"},
        {"a name no asset may have", unsafe, "a name no asset may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir / "bad.pak", c.bytes);
        std::string why;
        EXPECT_FALSE(Assets::Use(dir / "bad.pak", &why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_NE(why.find(dir / "bad.pak"), std::string::npos) << "names the file: " << why;
        EXPECT_FALSE(Assets::Read("fonts/a.ttf").has_value());
        EXPECT_FALSE(Assets::Has("c"));
        EXPECT_NE(Assets::Source().find("nothing"), std::string::npos) << Assets::Source();
    }
    EXPECT_FALSE(Assets::Use(dir / "no-such.pak"));
    ASSERT_EQ(log.Count(ErrorItem::AssetsUnusable), 1);
    EXPECT_TRUE(log.ContainsPrefix("assets: cannot open the pack " + (dir / "no-such.pak"))) << "names the pack";
}

// Without a chosen source, $KELVORIN_ASSETS names one.
TEST_F(AssetsTest, TheVariableChoosesTheSourceWhenNothingElseDid) {
    WriteFile(dir / "game.pak", MakePack(files));
    ::setenv("KELVORIN_ASSETS", (dir / "game.pak").c_str(), 1);
    Assets::Reset();
    std::optional<Bytes> read = Assets::Read("sounds/b.wav");
    ::unsetenv("KELVORIN_ASSETS");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, Of("second"));
    EXPECT_EQ(Assets::Source(), "the pack " + (dir / "game.pak") + " (4 files)");
}

}  // namespace
}  // namespace kel
