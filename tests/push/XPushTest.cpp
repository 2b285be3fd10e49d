// The cross-promotion run by run: what is fetched, cached, logged and shown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <span>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/PrefStore.h"
#include "engine/picture/PictureCodec.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "src/push/PushServer.h"
#include "tests/push/Pictures.h"
#include "tests/push/PushWorld.h"

namespace pushtest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The fields in order are the version, the switch, the iOS link, the Android link, the Chinese
// picture and the English picture. Tests that compare logs or the cached file rely on this exact
// text.
constexpr const char* kCfg = "7,1,https://apps.example/ios,https://apps.example/android,cn.jpg,en.jpg";

bool HasLineStartingWith(const kel::LogCapture& log, const std::string& prefix) { return log.ContainsPrefix(prefix); }

// A line that starts with prefix and holds part somewhere.
bool Logged(const kel::LogCapture& log, std::string_view prefix, std::string_view part) {
    // Searches the info lines alone. An empty prefix fits every line, which the configuration
    // tests use because their error lines have no fixed beginning.
    for (const std::string& line : log.Infos())
        if (line.starts_with(prefix) && line.find(part) != std::string::npos) return true;
    return false;
}

// An answer that goes wrong, and a piece of the error line it must leave.
struct BadAnswer {
    const char* what;
    Answer answer;
    const char* error;
};

// A missing sprite or texture gives 0 by 0, so a picture that did not arrive shows up as a failed
// comparison and not as a crash.
std::pair<int, int> SizeOf(const std::shared_ptr<kel::Sprite>& sprite) {
    return sprite && sprite->texture ? std::pair{sprite->texture->width, sprite->texture->height} : std::pair{0, 0};
}

// Decodes the file with the engine's own codec, so the size is that of the stored picture. Bytes
// that do not decode give 0 by 0, and the reason in why is not looked at.
std::pair<int, int> SizeOfFile(const fs::path& path) {
    std::string bytes = ReadFile(path);
    std::string why;
    auto texture = kel::DecodePicture(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                                      "cached", why);
    return texture ? std::pair{texture->width, texture->height} : std::pair{0, 0};
}

// The cache of an earlier run: its configuration and a picture of 5 × 7.
void CacheEarlierRun(PushWorld& w, const std::string& cfg, const std::string& picture = "en.jpg") {
    // The cached picture is 5 by 7 while the server's is mostly 9 by 9 in these tests, so the size
    // on the panel tells where it came from. An empty picture name writes the configuration alone.
    WriteFile(w.pushFiles / "kelvorin.csv", cfg);
    if (!picture.empty()) WriteFile(w.pushFiles / picture, Jpeg(5, 7));
}

TEST(XPush, FirstRunCachesTheConfigurationAndPictureThenShowsThePanel) {
    PushWorld w;
    w.ServeCfg(kCfg);
    // The answer is held back until Release, which gives the test a moment when the picture has
    // been asked for but has not come.
    w.ServeImage("en.jpg", Held(Png3x2()));
    w.Open();

    // Hidden from the first run on, also while the picture is on its way.
    ASSERT_TRUE(w.StepUntil([&] { return w.server.Hits("/game/push/img/en.jpg") == 1; }));
    EXPECT_FALSE(w.PanelShown());
    w.server.Release();
    ASSERT_TRUE(w.StepUntil([&] { return w.log.Contains("load image"); }));
    // The log line marks the picture's arrival; the panel follows only after a pause, so the two
    // are waited for one after the other.
    EXPECT_FALSE(w.PanelShown()) << "the pause comes first";
    ASSERT_TRUE(w.StepUntil([&] { return w.PanelShown(); }));

    EXPECT_EQ(XPush::Instance, w.push);
    EXPECT_EQ(ReadFile(w.pushFiles / "kelvorin.csv"), kCfg);
    // Stored as JPEG whatever the server sent, and shown whole from the lower-left pivot.
    EXPECT_TRUE(IsJpeg(ReadFile(w.pushFiles / "en.jpg")));
    // The server sent a PNG of 3 by 2. The JPEG check above and the size here show that it was
    // encoded anew without being scaled.
    EXPECT_EQ(SizeOfFile(w.pushFiles / "en.jpg"), std::pair(3, 2));
    ASSERT_EQ(SizeOf(w.Picture()), std::pair(3, 2));
    EXPECT_EQ(w.Picture()->pivot, glm::vec2(0, 0));
    EXPECT_EQ(w.Picture()->rect.width, 3);
    EXPECT_EQ(w.Picture()->rect.height, 2);
    EXPECT_EQ(w.Picture()->texture->GetPixel(0, 0).r, 1.0f);

    EXPECT_TRUE(w.log.Contains("load cfg"));
    EXPECT_TRUE(w.log.Contains(kCfg));
    // The picture came with this run: no second load from the cache.
    EXPECT_FALSE(HasLineStartingWith(w.log, "file:///"));
    EXPECT_FALSE(w.log.Contains("load imgs end"));
    // One request for the configuration and one for the picture: the run asks for nothing twice.
    EXPECT_EQ(w.server.Hits(kCfgPath), 1);
    EXPECT_EQ(w.server.HitsUnder(kImgFolder), 1);
}

// A picture larger than the screen reaches the panel made to fit it, its shape
// kept, downloaded or from the cache; the cache keeps the picture whole.
TEST(XPush, APictureLargerThanTheScreenIsShownFittedToIt) {
    const int width = kel::Screen::Width(), height = kel::Screen::Height();
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "from the cache" : "downloaded");
        PushWorld w;
        if (cached) {
            WriteFile(w.pushFiles / "kelvorin.csv", kCfg);
            // Twice the screen's width and three times that width in height, a shape of 1.5.
            // Pictures over 4096 on a side are refused, so this works for screens up to 1365 wide,
            // where the height is 4095.
            WriteFile(w.pushFiles / "en.jpg", Jpeg(2 * width, 3 * width));
        }
        w.ServeCfg(kCfg);
        w.ServeImage("en.jpg", Ok(Jpeg(2 * width, 3 * width)));
        w.Open();
        ASSERT_TRUE(w.StepUntil([&] { return w.PanelShown(); }, 600));
        auto [shownWidth, shownHeight] = SizeOf(w.Picture());
        EXPECT_LE(shownWidth, width);
        EXPECT_LE(shownHeight, height);
        // One side has to fill the screen. On a screen of 800 by 600 the picture is 1600 by 2400;
        // the height allows a quarter of that, so it is shown at 400 by 600.
        EXPECT_TRUE(shownWidth == width || shownHeight == height) << "as large as fits";
        // The tolerance leaves room for sides rounded to whole pixels.
        EXPECT_NEAR(static_cast<double>(shownHeight) / shownWidth, 1.5, 0.01);
        EXPECT_EQ(SizeOfFile(w.pushFiles / "en.jpg"), std::pair(2 * width, 3 * width));
    }
}

// Only the version decides: a cache of the same version whose other fields differ
// still serves the picture.
TEST(XPush, SameVersionLoadsTheCachedPictureWithoutDownloading) {
    // The second text has the same version and picture name but other links. It must be treated
    // like the first, which would fail if whole configurations were compared.
    for (const char* cached : {kCfg, "7,1,https://old.example/ios,https://old.example/android,cn.jpg,en.jpg"}) {
        SCOPED_TRACE(cached);
        PushWorld w;
        CacheEarlierRun(w, cached);
        w.ServeCfg(kCfg);
        // The server offers a picture of another size, so 5 by 7 on the panel can only be the
        // cached one.
        w.ServeImage("en.jpg", Ok(Jpeg(9, 9)));
        w.Open();
        ASSERT_TRUE(w.StepUntil([&] { return w.PanelShown(); }));

        EXPECT_EQ(w.server.HitsUnder(kImgFolder), 0);
        EXPECT_TRUE(w.log.Contains("file:///" + (w.pushFiles / "en.jpg").string()));
        EXPECT_TRUE(w.log.Contains("load imgs end"));
        EXPECT_EQ(SizeOf(w.Picture()), std::pair(5, 7));
    }
}

TEST(XPush, SameVersionWithTheCachedPictureGoneDownloadsIt) {
    PushWorld w;
    // The configuration is cached without its picture. An equal version alone is therefore not
    // enough to skip the download; the file has to be there as well.
    CacheEarlierRun(w, kCfg, "");
    w.ServeCfg(kCfg);
    w.ServeImage("en.jpg", Ok(Jpeg(9, 9)));
    w.Open();
    ASSERT_TRUE(w.StepUntil([&] { return w.PanelShown(); }));

    EXPECT_EQ(w.server.Hits("/game/push/img/en.jpg"), 1);
    EXPECT_EQ(SizeOf(w.Picture()), std::pair(9, 9));
    EXPECT_EQ(SizeOfFile(w.pushFiles / "en.jpg"), std::pair(9, 9));
}

// Versions compare as exact text: any difference, even a numerically equal one, is new.
TEST(XPush, AnotherVersionReplacesTheCacheAndDownloadsThePictureAgain) {
    struct Case {
        const char* cached;
        const char* served;
    };
    // "10" and "10.0" are equal as numbers and still count as different. The blank in "1.0 "
    // stands inside the line, where nothing trims it, so it is part of the version.
    for (const Case& c : {Case{"6", "7"}, Case{"10", "10.0"}, Case{"1.0", "1.0 "}}) {
        SCOPED_TRACE(std::string(c.cached) + " -> " + c.served);
        PushWorld w;
        std::string tail = ",1,https://apps.example/ios,https://apps.example/android,cn.jpg,en.jpg";
        CacheEarlierRun(w, c.cached + tail);
        w.ServeCfg(c.served + tail);
        w.ServeImage("en.jpg", Ok(Jpeg(9, 9)));
        w.Open();
        ASSERT_TRUE(w.StepUntil([&] { return w.PanelShown(); }));

        EXPECT_EQ(ReadFile(w.pushFiles / "kelvorin.csv"), c.served + tail);
        // The file name is the same as before, so a check for an existing file would have skipped
        // this download and left the old picture in place.
        EXPECT_EQ(w.server.Hits("/game/push/img/en.jpg"), 1) << "same name, new version";
        EXPECT_EQ(SizeOf(w.Picture()), std::pair(9, 9));
        EXPECT_EQ(SizeOfFile(w.pushFiles / "en.jpg"), std::pair(9, 9));
    }
}

// A switch other than exactly "1", or too few fields: no panel, no picture
// work, and the cache stays as the earlier run left it.
TEST(XPush, ConfigurationsThatShowNothingLeaveTheCache) {
    // The earlier version is 6 and the served ones are 7, so a configuration that was acted upon
    // would show at once as a changed cache file.
    const std::string earlier = "6,1,https://apps.example/ios,https://apps.example/android,cn.jpg,en.jpg";
    // The switch is compared as exact text, so a blank before or after the 1 turns it off. The
    // last two rows have the switch on but too few fields: six are needed, and the longest of them
    // has five.
    for (const char* served : {"7,0,i,a,cn.jpg,en.jpg", "7, 1,i,a,cn.jpg,en.jpg", "7,1 ,i,a,cn.jpg,en.jpg",
                               "7,,i,a,cn.jpg,en.jpg", "7,yes", "7,0", "7", "", "7,1", "7,1,i,a,cn.jpg"}) {
        SCOPED_TRACE(served);
        PushWorld w;
        CacheEarlierRun(w, earlier);
        w.ServeCfg(served);
        w.ServeImage("en.jpg", Ok(Jpeg(9, 9)));
        w.Open();
        ASSERT_TRUE(w.Settle());

        EXPECT_FALSE(w.PanelShown());
        EXPECT_EQ(w.server.HitsUnder(kImgFolder), 0);
        EXPECT_EQ(ReadFile(w.pushFiles / "kelvorin.csv"), earlier);
        EXPECT_FALSE(w.log.Contains("load cfg"));
        // The panel's image is still the very sprite the scene started with, so nothing was loaded
        // into it behind the hidden panel.
        EXPECT_EQ(w.Picture(), w.placeholder);
    }
}

// Line breaks are blanks and the ends are trimmed, so the last field is the exact name.
TEST(XPush, LineBreaksAroundTheConfigurationLeaveExactFields) {
    for (const char* ending : {"\n", "\r\n", "\r\n\r\n  ", "\t\n"}) {
        // Printed with its escapes, since a raw line break in the trace would not show which
        // ending failed.
        SCOPED_TRACE(::testing::PrintToString(ending));
        PushWorld w;
        w.ServeCfg(std::string("\r\n") + kCfg + ending);
        w.ServeImage("en.jpg", Ok(Jpeg(9, 9)));
        w.Open();
        ASSERT_TRUE(w.StepUntil([&] { return w.PanelShown(); }));

        // The English picture is the last field, so a line break left on it would end up in the
        // requested name and this address would get no hit.
        EXPECT_EQ(w.server.Hits("/game/push/img/en.jpg"), 1);
        EXPECT_TRUE(fs::exists(w.pushFiles / "en.jpg"));
        // The file holds the trimmed text, which lets the next run compare its version with a
        // clean first field.
        EXPECT_EQ(ReadFile(w.pushFiles / "kelvorin.csv"), kCfg);
        EXPECT_TRUE(w.log.Contains(kCfg));
    }
}

TEST(XPush, TheLanguageChoosesThePicture) {
    struct Case {
        LanguageType preset;
        kel::SystemLanguage device;
        const char* picture;
    };
    // A device language of Other leaves the preset standing, while a known one overrides it: the
    // Chinese preset on an English device gives en.jpg. The preset for traditional Chinese has no
    // column of its own and also gives the English picture.
    const Case cases[] = {
        {LanguageType::english, kel::SystemLanguage::Other, "en.jpg"},
        {LanguageType::chinese, kel::SystemLanguage::Other, "cn.jpg"},
        {LanguageType::chinesetraditional, kel::SystemLanguage::Other, "en.jpg"},
        {LanguageType::Default, kel::SystemLanguage::Other, "en.jpg"},
        // A traditional-Chinese device reads the table's chinese column.
        {LanguageType::english, kel::SystemLanguage::ChineseTraditional, "cn.jpg"},
        {LanguageType::chinese, kel::SystemLanguage::English, "en.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture + std::string(" for ") + LanguageName(c.preset));
        PushWorld w;
        w.ServeCfg(kCfg);
        w.ServeImage("cn.jpg", Ok(Jpeg(4, 4)));
        w.ServeImage("en.jpg", Ok(Jpeg(6, 6)));
        w.Open(c.preset, c.device);
        ASSERT_TRUE(w.StepUntil([&] { return w.PanelShown(); }));

        // Both pictures are on offer, so a single request shows that the language was settled
        // before the download began.
        EXPECT_EQ(w.server.HitsUnder(kImgFolder), 1);
        EXPECT_EQ(w.server.Hits(std::string(kImgFolder) + c.picture), 1);
        EXPECT_TRUE(fs::exists(w.pushFiles / c.picture));
    }
}

TEST(XPush, AFailedDownloadFallsBackToTheCachedPicture) {
    PushWorld w;
    CacheEarlierRun(w, "6,1,i,a,cn.jpg,en.jpg");
    w.ServeCfg(kCfg);  // a new version, but its picture is missing on the server
    w.Open();
    ASSERT_TRUE(w.StepUntil([&] { return w.PanelShown(); }));

    EXPECT_TRUE(HasLineStartingWith(w.log, "DownloadImage error:"));
    EXPECT_TRUE(w.log.Contains("load imgs end"));
    EXPECT_EQ(SizeOf(w.Picture()), std::pair(5, 7));
    EXPECT_EQ(SizeOfFile(w.pushFiles / "en.jpg"), std::pair(5, 7)) << "nothing written over the older picture";
    // The new configuration is stored even though its picture failed, so the cache now pairs
    // version 7 with the picture of version 6.
    EXPECT_EQ(ReadFile(w.pushFiles / "kelvorin.csv"), kCfg);
    // With a cached picture to fall back on, the download is not tried a second time.
    EXPECT_EQ(w.server.HitsUnder(kImgFolder), 1);
}

// Without a cached picture the download is tried once more; the panel still
// shows, with the picture the scene gave it.
TEST(XPush, BadPictureAnswersShowThePanelWithItsOwnPicture) {
    // The rows fail at different stages: the status, the first bytes, the decoding limits and the
    // byte cap. 4097 is one pixel over the side limit, and 10 * 1024 * 1024 + 1 is one byte over
    // the cap, sent both with a length and in chunks.
    const BadAnswer cases[] = {
        {"missing", Status(404, ""), "HTTP 404"},
        {"not a picture", Ok("hello, I am text"), "not a PNG or JPEG picture"},
        {"a page that says it is a PNG", Typed("<html>gone</html>", "image/png"), "not a PNG or JPEG picture"},
        {"a page that says it is a JPEG", Typed("\xff\xd8<html>gone</html>", "image/jpeg"), "not a PNG or JPEG picture"},
        {"too many pixels", Ok(Jpeg(4097, 1)), "larger than 4096 on a side"},
        {"too many bytes", Ok(std::string(10 * 1024 * 1024 + 1, 'x')), "larger than 10485760 bytes"},
        {"too many bytes, unannounced", Chunked(std::string(10 * 1024 * 1024 + 1, 'x')),
         "larger than 10485760 bytes"},
    };
    for (const BadAnswer& c : cases) {
        SCOPED_TRACE(c.what);
        PushWorld w;
        w.ServeCfg(kCfg);
        w.ServeImage("en.jpg", c.answer);
        w.Open();
        ASSERT_TRUE(w.StepUntil([&] { return w.PanelShown(); }));

        // Two hits are the first try and the single retry. Further tries would keep the panel
        // waiting on a server that goes on giving the same bad answer.
        EXPECT_EQ(w.server.Hits("/game/push/img/en.jpg"), 2);
        EXPECT_EQ(w.log.Count("load image"), 1);
        EXPECT_TRUE(Logged(w.log, "DownloadImage error:", c.error));
        // Nothing may be stored from a bad answer, or the next run would find a file under this
        // name and load it in place of a new download.
        EXPECT_FALSE(fs::exists(w.pushFiles / "en.jpg"));
        EXPECT_EQ(w.Picture(), w.placeholder);
    }
}

// The bytes decide what a picture is, never the type the server names.
TEST(XPush, APictureServedUnderAnotherTypeIsStillAPicture) {
    PushWorld w;
    w.ServeCfg(kCfg);
    w.ServeImage("en.jpg", Typed(Jpeg(9, 9), "text/html"));
    w.Open();
    ASSERT_TRUE(w.StepUntil([&] { return w.PanelShown(); }));
    EXPECT_EQ(SizeOf(w.Picture()), std::pair(9, 9));
    // One hit means that the first answer was accepted in spite of its type; a rejected one would
    // have led to a second try.
    EXPECT_EQ(w.server.HitsUnder(kImgFolder), 1);
}

TEST(XPush, ACachedPictureThatCannotBeReadIsLoggedAndThePanelStillShows) {
    PushWorld w;
    WriteFile(w.pushFiles / "kelvorin.csv", kCfg);
    // The file exists and the version is the same, so the run chooses the cache and finds out only
    // while decoding that this is no picture.
    WriteFile(w.pushFiles / "en.jpg", "no picture in here");
    w.ServeCfg(kCfg);
    w.Open();
    ASSERT_TRUE(w.StepUntil([&] { return w.PanelShown(); }));

    EXPECT_TRUE(w.log.Contains("file:///" + (w.pushFiles / "en.jpg").string()));
    // This line is logged for a picture that was loaded, so it must be absent here although the
    // load was begun.
    EXPECT_FALSE(w.log.Contains("load imgs end"));
    EXPECT_TRUE(HasLineStartingWith(w.log, "not a PNG or JPEG picture"));
    EXPECT_EQ(w.Picture(), w.placeholder);
    // An unreadable cached file does not lead to a download in the same run; the panel keeps the
    // scene's picture.
    EXPECT_EQ(w.server.HitsUnder(kImgFolder), 0);
}

TEST(XPush, ConfigurationFailuresLogTheErrorAndShowNothing) {
    // 64 * 1024 + 1 is one byte over the text cap of 65536. The last two rows are redirects to
    // other schemes; following the one to a file would let a server choose which local file the
    // game reads.
    const BadAnswer cases[] = {
        {"missing", Status(404, ""), "HTTP 404"},
        {"too long", Ok(std::string(64 * 1024 + 1, '1')), "larger than 65536 bytes"},
        {"too long, unannounced", Chunked(std::string(64 * 1024 + 1, '1')), "larger than 65536 bytes"},
        {"redirected to ftp", Redirect(302, "ftp://127.0.0.1:1/push.csv"), "refused the redirect"},
        {"redirected to a file", Redirect(302, "file:///etc/passwd"), "refused the redirect"},
    };
    for (const BadAnswer& c : cases) {
        SCOPED_TRACE(c.what);
        PushWorld w;
        w.server.Set(kCfgPath, c.answer);
        w.Open();
        ASSERT_TRUE(w.Settle());

        EXPECT_FALSE(w.PanelShown());
        EXPECT_FALSE(w.log.Contains("load cfg"));
        EXPECT_TRUE(Logged(w.log, "", c.error));
        EXPECT_FALSE(fs::exists(w.pushFiles / "kelvorin.csv"));
        // A single arrival in the whole run: a failed configuration is not asked for again, and no
        // picture is requested without one.
        EXPECT_EQ(w.server.Arrived(), 1);
    }
}

TEST(XPush, ASlowServerRunsIntoTheTimeout) {
    PushWorld w;
    // The limits are lowered before Open, so that they are in force when the run makes its first
    // request. The held answer is not released, which leaves the timeout as the way out.
    kel::WebRequest::SetTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(300)});
    w.server.Set(kCfgPath, Held(kCfg));
    w.Open();
    ASSERT_TRUE(w.StepUntil([&] { return HasLineStartingWith(w.log, "Timeout was reached"); }));
    // Runs on after the error, so that a panel or a late configuration would have had time to
    // appear before the checks.
    w.Settle();
    EXPECT_FALSE(w.PanelShown());
    EXPECT_FALSE(w.log.Contains("load cfg"));
}

// The server picks the picture's name: naming it after one of the game's own
// files reaches only the push folder, and the player's save reads as before.
TEST(XPush, PicturesNamedAfterTheGamesFilesLeaveThemAlone) {
    for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm", "leaderboard.db", "analytics.jsonl"}) {
        SCOPED_TRACE(name);
        PushWorld w;
        // The store stays open during the whole run, as it would in the game, so its files are in
        // use while the picture of the same name is being written.
        auto store = kel::PrefStore::Open(w.data.string());
        store->SetInt("tLevel", 7);
        WriteFile(w.data / "leaderboard.db", "scores");
        WriteFile(w.data / "analytics.jsonl", "{}\n");
        // Takes the names and contents of the files directly in the data folder; subfolders are
        // skipped. Sorting is needed because a directory is listed in no fixed order, and two
        // snapshots are compared as a whole.
        auto gameFiles = [&] {
            std::vector<std::pair<std::string, std::string>> files;
            for (const auto& e : fs::directory_iterator(w.data))
                if (e.is_regular_file()) files.emplace_back(e.path().filename(), ReadFile(e.path()));
            std::sort(files.begin(), files.end());
            return files;
        };
        const auto before = gameFiles();
        w.ServeCfg(std::string("9,1,i,a,cn.jpg,") + name);
        w.ServeImage(name, Ok(Jpeg(6, 6)));
        w.Open();
        ASSERT_TRUE(w.StepUntil([&] { return w.PanelShown(); }));
        EXPECT_TRUE(IsJpeg(ReadFile(w.pushFiles / name)));
        EXPECT_EQ(gameFiles(), before);
        EXPECT_EQ(store->GetInt("tLevel", 1), 7);
        // The store is closed before it is opened again, so the level has to come from the files
        // on disk. The new capture then holds the messages of this second opening alone.
        store.reset();
        kel::LogCapture reopening;
        EXPECT_EQ(kel::PrefStore::Open(w.data.string())->GetInt("tLevel", 1), 7);
        EXPECT_TRUE(reopening.Errors().empty());
    }
}

// Picture names only ever name a file of their own in the push folder.
TEST(XPush, HostilePictureNamesAreNeitherFetchedNorWrittenNorRead) {
    // A control character or a direction mark would make a file name that shows as another.
    for (const char* name : {"../x", "a/b", "", "..", ".", "..\\x", "kelvorin.csv", "a\x1b[2J.jpg", "gpj.\u202Ex.jpg",
                             "\u2067x.jpg", "a\tb.jpg", "c1\u0085.jpg"}) {
        SCOPED_TRACE(name);
        {
            PushWorld w;
            w.ServeCfg(std::string("7,1,i,a,cn.jpg,") + name);
            w.Open();
            // A refused name costs the picture, not the panel, which still appears with the
            // scene's own image.
            ASSERT_TRUE(w.StepUntil([&] { return w.PanelShown(); }));
            EXPECT_EQ(w.server.HitsUnder(kImgFolder), 0);
            EXPECT_EQ(w.Picture(), w.placeholder);
            // Only the configuration was written, and only inside the data folder.
            std::vector<std::string> top, inside;
            for (const auto& e : fs::directory_iterator(w.scratch.Path())) top.push_back(e.path().filename());
            for (const auto& e : fs::directory_iterator(w.pushFiles)) inside.push_back(e.path().filename());
            // The scratch folder must hold the data folder and nothing else, so a name that
            // climbed out with ".." would be noticed here.
            EXPECT_THAT(top, ::testing::ElementsAre("data"));
            EXPECT_THAT(inside, ::testing::ElementsAre("kelvorin.csv"));
        }
        {
            // The same name in an unchanged configuration: a picture outside is never loaded.
            PushWorld w;
            std::string cfg = std::string("7,1,i,a,cn.jpg,") + name;
            WriteFile(w.pushFiles / "kelvorin.csv", cfg);
            // Real pictures are laid out as bait, outside the data folder and in a subfolder of
            // the push folder. The name a/b would lead to the second one, and loading it would
            // replace the placeholder.
            WriteFile(fs::path(w.scratch.Path()) / "x", Jpeg(5, 7));
            fs::create_directories(w.pushFiles / "a");
            WriteFile(w.pushFiles / "a" / "b", Jpeg(5, 7));
            w.ServeCfg(cfg);
            w.Open();
            ASSERT_TRUE(w.StepUntil([&] { return w.PanelShown(); }));
            // Loading from the cache logs the file address first, so the missing line shows that
            // the name was turned down before the file was opened.
            EXPECT_FALSE(HasLineStartingWith(w.log, "file:///"));
            EXPECT_EQ(w.Picture(), w.placeholder);
            EXPECT_EQ(w.server.HitsUnder(kImgFolder), 0);
        }
    }
}

TEST(XPush, ThePanelsButtonsOpenTheIosLinkAndClose) {
    PushWorld w;
    w.ServeCfg(kCfg);
    w.ServeImage("en.jpg", Ok(Jpeg(9, 9)));
    w.Open();
    ASSERT_TRUE(w.StepUntil([&] { return w.PanelShown(); }));

    // Clicks the panel's picture, which opens the third field of kCfg, the iOS link. The list must
    // match exactly, so a second opening or the Android link would fail.
    w.push->MainImg->Object().GetComponent<kel::Button>()->Click();
    EXPECT_THAT(w.opened, ::testing::ElementsAre("https://apps.example/ios"));
    w.push->pushgo->FindChild("PushClose")->GetComponent<kel::Button>()->Click();
    EXPECT_FALSE(w.PanelShown());
    // Two more seconds' worth of steps at 60 a second, so that anything which brought the panel
    // back would have had time to do so.
    w.Step(120);
    EXPECT_FALSE(w.PanelShown()) << "closed for good";
}

TEST(XPush, FramesKeepComingWhileTheConfigurationIsInFlight) {
    PushWorld w;
    w.server.Set(kCfgPath, Held(kCfg));
    w.ServeImage("en.jpg", Ok(Jpeg(9, 9)));
    w.Open();
    // Waits until the server has the request, so the 300 frames below surely fall into the time it
    // is in flight.
    ASSERT_TRUE(w.StepUntil([&] { return w.server.Arrived() == 1; }));

    long long before = kel::Time::FrameCount();
    w.Step(300);
    // Exactly 300 frames for 300 steps: the open request neither swallowed a frame nor added one.
    EXPECT_EQ(kel::Time::FrameCount(), before + 300);
    EXPECT_EQ(w.InFlight(), 1u);
    EXPECT_FALSE(w.PanelShown());
    EXPECT_FALSE(w.log.Contains("load cfg"));

    w.server.Release();
    EXPECT_TRUE(w.StepUntil([&] { return w.PanelShown(); }));
}

// The pause before the panel is scaled time: a stopped game holds it.
TEST(XPush, ThePauseStandsStillWhileTheGameIsStopped) {
    PushWorld w;
    w.ServeCfg(kCfg);
    w.ServeImage("en.jpg", Ok(Jpeg(9, 9)));
    w.Open();
    // Time is stopped right after the picture has arrived, when the pause has begun but the panel
    // is not yet up.
    ASSERT_TRUE(w.StepUntil([&] { return w.log.Contains("load image"); }));
    kel::Time::SetTimeScale(0);
    // Far more steps than the 120 that are enough further down once time runs again, so a pause
    // counted in frames or real time would have ended here.
    w.Step(600);
    EXPECT_FALSE(w.PanelShown());
    kel::Time::SetTimeScale(1);
    EXPECT_TRUE(w.StepUntil([&] { return w.PanelShown(); }, 120));
}

TEST(XPush, PromotionOffFetchesNothing) {
    // The word and the empty flag both switch the promotion off. The server still has a
    // configuration ready, so no arrivals means that nothing was asked.
    for (std::optional<std::string> flag : {std::optional<std::string>("off"), std::optional<std::string>("")}) {
        PushWorld w;
        XPush::SetServerBase(flag);
        w.ServeCfg(kCfg);
        w.Open();
        w.Step(200);
        EXPECT_EQ(w.server.Arrived(), 0);
        EXPECT_FALSE(w.PanelShown());
        // Said once over 200 steps; a check repeated in every frame would fill the log.
        EXPECT_EQ(w.log.Count("push: promotion off (no push server address)"), 1);
    }
}

// The built-in address is a placeholder under a reserved name: a run without
// --push-base fails at once, before any lookup, and shows nothing.
TEST(XPush, TheBuiltInAddressFailsWithoutALookup) {
    PushWorld w;
    // No value stands for a flag that was not given, which selects the built-in address; an empty
    // value would switch the promotion off instead.
    XPush::SetServerBase(std::nullopt);
    w.Open();
    // The check refuses the address at its first request, before any web library loads.
    ASSERT_TRUE(w.StepUntil([&] { return Logged(w.log, "", "reserved name that never resolves"); }, 600));
    EXPECT_EQ(w.InFlight(), 0u);
    // Time for a second attempt or a late panel to show itself after the refusal.
    w.Step(120);
    EXPECT_FALSE(w.PanelShown());
}

TEST(XPush, ServerBaseFromTheFlag) {
    struct Case {
        std::optional<std::string> flag;
        std::string base;  // "" with `bad` set: refused, the promotion is off
        bool bad = false;
    };
    const Case cases[] = {{std::nullopt, XPush::DEFAULT_PUSH_BASE},
                          {"off", ""},
                          {"Off", ""},
                          {"OFF", ""},
                          {"", ""},
                          {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
                          {"http://localhost:8080/push//", "http://localhost:8080/push"},
                          {"http://[::1]:9/", "http://[::1]:9"},
                          {"https://push.example.org", "https://push.example.org"},
                          {"HTTPS://Push.Kelvorin.org:8443/a/b/", "HTTPS://Push.Kelvorin.org:8443/a/b"},
                          {"file:///", "file://"},
                          {"file:///srv/push/", "file:///srv/push"},
                          {"https://", "", true},
                          {"https:///", "", true},
                          {"https://game", "https://game"},
                          {"https:game", "", true},
                          {"push.kelvorin.org", "", true},
                          {"http://push.kelvorin.org", "", true},
                          {"http://[::ffff:127.0.0.1]", "", true},
                          {"ftp://push.kelvorin.org", "", true},
                          {"https://push.kelvorin.org:0", "", true},
                          {"https://push.kelvorin.org:99999", "", true},
                          {"https://user@push.kelvorin.org", "", true},
                          {"https://push.kelvorin.org/?a=1", "", true},
                          {"https://push kelvorin.org", "", true},
                          {"file://host/push", "", true},
                          {"of", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag.value_or("(unset)"));
        kel::LogCapture log;
        XPush::SetServerBase(c.flag);
        EXPECT_EQ(XPush::ServerBase(), c.base);
        // Switching off on purpose logs nothing, while a refused address leaves one line. Both
        // give an empty base, so the log is what tells a mistyped flag from a chosen "off".
        EXPECT_EQ(log.Lines().size(), c.bad ? 1u : 0u) << "a refused address is said once";
    }
    // The base is kept on the class, so it is left at off; otherwise the last row's value would
    // remain for whatever runs next.
    XPush::SetServerBase(std::string("off"));
    EXPECT_THAT(std::string(XPush::DEFAULT_PUSH_BASE), ::testing::StartsWith("https://"));
}

TEST(XPush, AddressesJoinedToTheServerBase) {
    struct Case {
        std::string base, config, pictures;
    };
    const Case cases[] = {
        {"https://push.kelvorin.org", "https://push.kelvorin.org/game/push/push-kelvorin.csv",
         "https://push.kelvorin.org/game/push/img"},
        {"https://push.kelvorin.org:8443/a/b/", "https://push.kelvorin.org:8443/a/b/game/push/push-kelvorin.csv",
         "https://push.kelvorin.org:8443/a/b/game/push/img"},
        {"file:///", "file:///game/push/push-kelvorin.csv", "file:///game/push/img"},
        {"http://127.0.0.1:8080///", "http://127.0.0.1:8080/game/push/push-kelvorin.csv",
         "http://127.0.0.1:8080/game/push/img"},
    };
    for (const Case& c : cases) {
        pushserver::Base base = pushserver::Parse(c.base);
        // The address is used below only when there is no error, so a row that does not parse ends
        // the test here.
        ASSERT_EQ(base.error, "") << c.base;
        // The cached file is kelvorin.csv, while the server's copy carries "push-" in front;
        // ConfigAddress adds this prefix along with the folder.
        EXPECT_EQ(pushserver::ConfigAddress(base.address, "kelvorin.csv"), c.config);
        EXPECT_EQ(pushserver::PictureFolder(base.address), c.pictures);
    }
}

TEST(XPush, DestroyedMidDownloadDropsTheRequest) {
    PushWorld w;
    w.server.Set(kCfgPath, Held(kCfg));
    w.Open();
    ASSERT_TRUE(w.StepUntil([&] { return w.server.Arrived() == 1; }));
    ASSERT_EQ(w.InFlight(), 1u);

    // The canvas lives in the scene that is kept between scene changes, so it has to be looked up
    // there and not in the current one.
    kel::Destroy(w.engine->KeepAliveScene().FindRoot("PushCanvas"));
    // Frames have to run before the destruction and the dropped request can be seen; the request
    // goes because its holder is gone, not because anyone cancels it.
    w.Step(2);
    EXPECT_EQ(XPush::Instance, nullptr);
    EXPECT_EQ(w.InFlight(), 0u);
    // Now the late answer is let go. It must find no one to receive it, and the missing "load cfg"
    // line shows that the destroyed object did not carry on.
    w.server.Release();
    w.Step(60);
    EXPECT_FALSE(w.log.Contains("load cfg"));
}

}  // namespace
}  // namespace pushtest
