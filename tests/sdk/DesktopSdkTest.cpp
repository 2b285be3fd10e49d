// The desktop stand-in SDK, driven through SdkHelper as the game drives it.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <csignal>
#include <ctime>
#include <sys/resource.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/sdk/desktop/AnalyticsLog.h"
#include "engine/platform/sdk/desktop/DesktopSdk.h"
#include "engine/platform/sdk/desktop/DesktopSdkTicker.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "shared/SdkScene.h"

namespace sdktest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Drives the desktop SDK over a fresh temporary data folder for each test, mostly through the
// game's SdkHelper. Requests go down through the installed bridge, the ticker system moves the ads
// on while the runner steps, and rewarded-video results come back through the ad manager's
// callback into results and resultTimes. Other tests read what was left on disk, namely the
// analytics lines and the leaderboard database.
class DesktopSdkTest : public ::testing::Test, public SdkScene {
protected:
    DesktopSdkTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kel-sdk-XXXXXX").string();
        // mkdtemp writes the unique name over the XXXXXX in the buffer itself, so it needs a
        // writable string. It returns that same buffer, which dir copies.
        dir = ::mkdtemp(pattern.data());
        kel::DataFolder::Set(dir);
        Install(true);
        engine->AddSystem(std::make_unique<kel::DesktopSdkTicker>());
        ads->adsIncentCallBack.Add(&listener, [this](const std::string& r) {
            results.push_back(r);
            resultTimes.push_back(kel::Time::UnscaledSinceStart());
        });
    }
    ~DesktopSdkTest() override {
        // The bridge is taken out first, so no SDK is installed any more when its folder is
        // deleted.
        kel::Service<kel::NativeBridge>::Install(nullptr);
        kel::DataFolder::Reset();
        std::filesystem::remove_all(dir);
    }

    // Puts a new SDK in place of the current one. The raw pointer is taken before ownership moves
    // to the service, and AppPlugin is reset so that SdkHelper does not go on using a class handle
    // from the previous bridge. A second call over the same folder acts as a restart of the app.
    void Install(bool adsFill) {
        auto made = std::make_unique<kel::DesktopSdk>(kel::DesktopSdk::Settings{adsFill});
        sdk = made.get();
        kel::Service<kel::NativeBridge>::Install(std::move(made));
        SdkHelper::AppPlugin.reset();
    }
    // A file that does not exist gives an empty list, because getline fails at once on a stream
    // that did not open.
    std::vector<std::string> AnalyticsLines() const {
        std::ifstream in(dir + "/analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::string dir;  // the data folder, removed afterwards
    kel::DesktopSdk* sdk = nullptr;  // the bridge; SdkScene::sdk is the game's SdkHelper
    kel::ActionOwner listener;
    std::vector<std::string> results;  // every rewarded-video result handed to the ad manager
    std::vector<double> resultTimes;   // unscaled time at which each arrived
};

// Asks for a rewarded video in the middle of its first frame, as a button does.
class FrameRequester final : public kel::Behaviour {
public:
    // Unscaled time of the request. The -1 means not asked yet, and once it is replaced Update
    // asks no more.
    double requestedAt = -1;

private:
    void Update() override {
        if (requestedAt >= 0) return;
        requestedAt = kel::Time::UnscaledSinceStart();
        SdkHelper::Instance->adsIncentivizedAd();
    }
};

TEST_F(DesktopSdkTest, ARewardedVideoPaysAfterThreeSecondsOfUnscaledTimeEvenAtTimeScaleZero) {
    kel::Time::SetTimeScale(0);  // as at game over
    auto* button = kel::CreateObject("Revive")->AddComponent<FrameRequester>();
    runner->Step();
    EXPECT_EQ(sdk->CurrentView().kind, kel::AdView::RewardedVideo);
    // The frame in which the request came takes nothing off the three seconds.
    EXPECT_FLOAT_EQ(sdk->CurrentView().remaining, 3);
    runner->RunFor(2.9);
    EXPECT_THAT(results, IsEmpty());
    // The tolerance covers one whole frame, 1/60 s being about 0.017.
    EXPECT_NEAR(sdk->CurrentView().remaining, 0.1, 0.02);
    runner->RunFor(0.2);
    ASSERT_THAT(results, ElementsAre("1"));
    // Never early, whatever part of its frame the request came in.
    EXPECT_GE(resultTimes[0] - button->requestedAt, 3.0 - 1e-4);
    EXPECT_EQ(sdk->CurrentView().kind, kel::AdView::None);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(DesktopSdkTest, ASkippedVideoPaysNothing) {
    SdkScene::sdk->adsIncentivizedAd();
    runner->RunFor(1);
    sdk->SkipVideo();
    EXPECT_EQ(sdk->CurrentView().kind, kel::AdView::None);
    runner->Step();
    EXPECT_THAT(results, ElementsAre("0"));
    // Longer than the video would have run, to show that its full time brings no second result.
    runner->RunFor(5);
    EXPECT_THAT(results, ElementsAre("0"));
}

TEST_F(DesktopSdkTest, ARequestWhileAnotherVideoShowsGetsItsOwnFailure) {
    SdkScene::sdk->adsIncentivizedAd();
    SdkScene::sdk->adsIncentivizedAd();
    runner->Step();
    // The second request has failed while the first video still runs. Results are kept in order of
    // arrival, so this "0" stands ahead of the "1" earned by the earlier request.
    EXPECT_THAT(results, ElementsAre("0"));
    runner->RunFor(3.1);
    EXPECT_THAT(results, ElementsAre("0", "1"));
}

TEST_F(DesktopSdkTest, WithNoFillNothingIsReadyAndTheVideoFailsAtOnce) {
    // Replaces the SDK with fill that the constructor installed.
    Install(false);
    EXPECT_FALSE(SdkScene::sdk->adsIncentivizedAdReady());
    EXPECT_FALSE(SdkScene::sdk->adsVideoAdReady());
    SdkScene::sdk->adsIncentivizedAd();
    // No frame has passed, so the failure must arrive inside the request itself.
    EXPECT_THAT(results, ElementsAre("0"));
    SdkScene::sdk->adsInterstitialAd();
    // The banner test sees a banner after 5.1 seconds when there is fill, so six seconds are
    // enough to show that none comes here.
    runner->RunFor(6);
    EXPECT_EQ(sdk->CurrentView().kind, kel::AdView::None);
    EXPECT_FALSE(sdk->CurrentView().bannerShown);
}

TEST_F(DesktopSdkTest, AnInterstitialShowsForThreeSecondsOrUntilClosed) {
    SdkScene::sdk->adsInterstitialAd();
    EXPECT_EQ(sdk->CurrentView().kind, kel::AdView::Interstitial);
    runner->RunFor(3.1);
    EXPECT_EQ(sdk->CurrentView().kind, kel::AdView::None);
    SdkScene::sdk->adsInterstitialAd();
    sdk->CloseInterstitial();
    EXPECT_EQ(sdk->CurrentView().kind, kel::AdView::None);
    // A frame passes before the check, so a result that was merely delayed would still be caught.
    // An interstitial must hand nothing to the rewarded-video callback.
    runner->Step();
    EXPECT_THAT(results, IsEmpty());
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(DesktopSdkTest, AClosedBannerIsReportedAndAskedForAgainLater) {
    // The test asks for no banner itself; one is expected to be up after this time.
    runner->RunFor(5.1);
    EXPECT_TRUE(sdk->CurrentView().bannerShown);
    sdk->CloseBanner();
    sdk->CloseBanner();  // already hidden: nothing more to report
    EXPECT_FALSE(sdk->CurrentView().bannerShown);
    runner->Step();
    EXPECT_EQ(log.Count("EventStatic:ID_banner,banner;Banner关闭,"), 1);
    // Just over five minutes, after which the closed banner must be showing again.
    runner->RunFor(300.1);
    EXPECT_TRUE(sdk->CurrentView().bannerShown);
}

TEST_F(DesktopSdkTest, EventsAreAppendedAsJsonLinesThatParseBack) {
    { std::ofstream(dir + "/analytics.jsonl") << "{\"t\":1,\"id\":\"ID_old\",\"text\":\"old;old\"}\n"; }
    struct Case {
        std::string mesgid, msg, msgname;
        std::string text;  // as it must read back
    };
    // The text joins a name and the message with a semicolon. The name is msgname when there is
    // one and mesgid otherwise, while the id is built from mesgid in both cases, so "score" with
    // msgname "7" reads back as "7;..." under ID_score. In the last case each byte that is not
    // valid UTF-8 becomes its own U+FFFD: one for \xff, one for \xc3 with no byte to continue it,
    // and three for the encoded surrogate \xed\xa0\x80.
    const std::vector<Case> cases = {
        {"good", "点赞", "", "good;点赞"},
        {"score", "最高Level\uFF1A", "7", "7;最高Level\uFF1A"},
        {"q", "say \"hi\" \\ \n\t\x01 end", "", "q;say \"hi\" \\ \n\t\x01 end"},
        {"emoji", "😀 𠀀", "", "emoji;😀 𠀀"},
        {"bad", "a\xff\xc3(b\xed\xa0\x80", "", "bad;a\uFFFD\uFFFD(b\uFFFD\uFFFD\uFFFD"},
    };
    // The clock is read on both sides of the calls, so the check on t holds even if the second
    // turns over between them.
    long long before = std::time(nullptr);
    for (const Case& c : cases) SdkScene::sdk->EventStatic(c.mesgid, c.msg, c.msgname);
    long long after = std::time(nullptr);

    std::vector<std::string> lines = AnalyticsLines();
    // One more than the cases, because the line written beforehand must still be there: events are
    // added to an existing file and do not replace it.
    ASSERT_EQ(lines.size(), cases.size() + 1);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["id"], "ID_old");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].mesgid);
        nlohmann::json event = nlohmann::json::parse(lines[i + 1]);
        EXPECT_EQ(event.size(), 3u);
        EXPECT_EQ(event["id"], "ID_" + cases[i].mesgid);
        EXPECT_EQ(event["text"], cases[i].text);
        EXPECT_GE(event["t"].get<long long>(), before);
        EXPECT_LE(event["t"].get<long long>(), after);
    }
    EXPECT_THAT(lines[1], HasSubstr("点赞"));  // UTF-8 kept, not escaped
}

TEST_F(DesktopSdkTest, TheBestScoreOfEachBoardSurvivesReopening) {
    SdkScene::sdk->ReportScore("zolpy_ranking_00", "57");
    SdkScene::sdk->ReportScore("zolpy_ranking_00", "120");
    SdkScene::sdk->ReportScore("zolpy_ranking_00", "80");
    // Quotes and SQL in a board name must be kept as plain text. The name is looked up again
    // below, and the table must still be there to answer.
    SdkScene::sdk->ReportScore("x'); DROP TABLE scores; --", "5");
    SdkScene::sdk->ReportScore("zolpy_ranking_00", "999abc");
    SdkScene::sdk->ReportScore("zolpy_ranking_00", "");
    // One error each for "999abc", which only begins with a number, and for the empty score.
    // Neither may leave a row.
    EXPECT_EQ(log.Errors().size(), 2u);

    Install(true);  // a new run of the app
    // The highest score counts, not the last one reported, which was 80.
    EXPECT_EQ(sdk->BestScore("zolpy_ranking_00"), 120);
    EXPECT_EQ(sdk->BestScore("x'); DROP TABLE scores; --"), 5);
    // An unknown board has no score at all, which differs from a score of 0.
    EXPECT_EQ(sdk->BestScore("nobody"), std::nullopt);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/leaderboard.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    // Sorting by rowid gives the rows in the order they were added. Each accepted report has its
    // own row, so 80 is found here although 120 was already the best.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT board, score, at FROM scores ORDER BY rowid", -1, &rows, nullptr),
              SQLITE_OK);
    std::vector<long long> scores;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        scores.push_back(sqlite3_column_int64(rows, 1));
        EXPECT_GT(sqlite3_column_int64(rows, 2), 0);
    }
    // The statement has to be finalized first, since sqlite3_close refuses to close a connection
    // that still has one open.
    sqlite3_finalize(rows);
    sqlite3_close(db);
    EXPECT_THAT(scores, ElementsAre(57, 120, 80, 5));
}

TEST_F(DesktopSdkTest, TheLeaderboardRunsInWalMode) {
    SdkScene::sdk->ReportScore("zolpy_ranking_00", "57");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/leaderboard.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
    // WAL mode is recorded in the database file itself, so this second connection sees it without
    // setting anything.
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(db);
}

// Files of the data folder that are links (or hard links) lead out of it: the
// stand-in writes through none of them, and says so once.
TEST_F(DesktopSdkTest, LinkedFilesAreNotWrittenThrough) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kel-outside-XXXXXX").string();
    const std::string outside = ::mkdtemp(pattern.data());
    { std::ofstream(outside + "/events") << "theirs\n"; }
    { std::ofstream(outside + "/board") << "theirs"; }
    for (const char* how : {"symbolic", "hard"}) {
        SCOPED_TRACE(how);
        // remove deletes the link and not what it points to, so the outside files last into the
        // second round. In the first round there may be nothing to delete, which is no error.
        std::filesystem::remove(dir + "/analytics.jsonl");
        std::filesystem::remove(dir + "/leaderboard.db");
        if (std::string(how) == "hard") {
            std::filesystem::create_hard_link(outside + "/events", dir + "/analytics.jsonl");
            std::filesystem::create_hard_link(outside + "/board", dir + "/leaderboard.db");
        } else {
            std::filesystem::create_symlink(outside + "/events", dir + "/analytics.jsonl");
            std::filesystem::create_symlink(outside + "/board", dir + "/leaderboard.db");
        }
        // A new SDK for each kind of link, with the log cleared, so that the errors of one round
        // are not counted in the next.
        Install(true);
        log.Clear();
        for (int i = 0; i < 3; ++i) {
            SdkScene::sdk->EventStatic("good", "x", "");
            SdkScene::sdk->ReportScore("zolpy_ranking_00", "57");
        }
        // Six calls were made, three for each file, yet each file may complain only once.
        EXPECT_EQ(log.Errors().size(), 2u) << "one line each for the events and the scores";
        std::ifstream events(outside + "/events"), board(outside + "/board");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(events), {}), "theirs\n");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(board), {}), "theirs");
    }
    // The fixture deletes only its own data folder, so this one is removed here.
    std::filesystem::remove_all(outside);
}

// A disk that fills up in the middle of a line (here a file size limit) must
// not leave half a line for the next event to be glued onto.
TEST_F(DesktopSdkTest, AnAnalyticsLineCutShortIsTakenBackWhole) {
    kel::AnalyticsLog events("events.jsonl");
    events.Append("first", "x");
    const auto whole = std::filesystem::file_size(dir + "/events.jsonl");
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored the write fails with an error instead, and the log gets the chance to handle
    // it.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    // Only the soft limit is lowered. The hard limit stays, so the process can raise the soft one
    // back afterwards.
    tight.rlim_cur = whole + 20;  // room for part of the next line only
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The text alone is 100 bytes, so the line cannot fit into the 20 that are left.
    events.Append("second", std::string(100, 'y'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    // Back to the size after the first event, so no byte of the second remains.
    EXPECT_EQ(std::filesystem::file_size(dir + "/events.jsonl"), whole);
    EXPECT_EQ(log.Errors().size(), 1u);
    events.Append("third", "z");
    std::ifstream in(dir + "/events.jsonl");
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) EXPECT_NO_THROW(nlohmann::json::parse(line)) << line;
    // The first and third events. The second is lost as a whole, and the third starts on a line of
    // its own.
    EXPECT_EQ(lines, 2);
}

TEST_F(DesktopSdkTest, AnalyticsRotateToOneOlderFile) {
    kel::AnalyticsLog events("events.jsonl", 1000);
    // Together these lines take more than two files of 1000 bytes, so the file rotates more than
    // once and the earliest events are dropped.
    for (int i = 0; i < 100; ++i) events.Append("n", std::to_string(i));
    auto lines = [&](const std::string& name) {
        std::vector<std::string> out;
        std::ifstream in(dir + "/" + name);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    std::vector<std::string> older = lines("events.jsonl.1"), newer = lines("events.jsonl");
    ASSERT_FALSE(older.empty());
    EXPECT_LE(std::filesystem::file_size(dir + "/events.jsonl"), 1000u);
    EXPECT_LE(std::filesystem::file_size(dir + "/events.jsonl.1"), 1000u);
    EXPECT_THAT(newer.back(), HasSubstr("\"text\":\"99\""));
    // Nothing between the two files went missing.
    int firstNewer = std::stoi(nlohmann::json::parse(newer.front())["text"].get<std::string>());
    int lastOlder = std::stoi(nlohmann::json::parse(older.back())["text"].get<std::string>());
    // Each text is the loop counter, so the first number in the newer file must follow the last
    // one in the older file.
    EXPECT_EQ(firstNewer, lastOlder + 1);
    EXPECT_TRUE(log.Errors().empty());
}

// This fixture shares its name with the system it tests, which is why the test writes kel:: in
// front of the system. It starts from the plain world, because the test installs both SDKs itself.
class DesktopSdkTicker : public ::testing::Test, public gametest::World {};

TEST_F(DesktopSdkTicker, ABoundTickerLeavesAReplacedSdkAlone) {
    auto first = std::make_unique<kel::DesktopSdk>();
    kel::DesktopSdk* bound = first.get();
    kel::Service<kel::NativeBridge>::Install(std::move(first));
    // Given an SDK, the ticker is tied to that one and does not look for whichever is installed.
    engine->AddSystem(std::make_unique<kel::DesktopSdkTicker>(*bound));
    auto second = std::make_unique<kel::DesktopSdk>();
    kel::DesktopSdk* replacement = second.get();
    kel::Service<kel::NativeBridge>::Install(std::move(second));  // the bound one is gone now

    kel::NativeClassHandle plugin = replacement->FindClass("com.plovex.sdk.AppPlugin");
    replacement->CallStaticVoid(plugin, "AppCallIOS", {"adsInterstitialAd", "strNull", "strNull"});
    // 300 frames at 1/60 s make five seconds, more than the three an interstitial lasts. It is
    // still showing afterwards, so the ticker has not moved the replacement on.
    for (int i = 0; i < 300; ++i) engine->Frame(1.0f / 60);
    EXPECT_EQ(replacement->CurrentView().kind, kel::AdView::Interstitial);
    kel::Service<kel::NativeBridge>::Install(nullptr);
    kel::messages::Clear();
}

TEST_F(DesktopSdkTest, OnlyTheSdkClassAndItsTwoMethodsExist) {
    EXPECT_THROW(sdk->FindClass("com.plovex.sdk.Other"), kel::NativeError);
    kel::NativeClassHandle plugin = sdk->FindClass("com.plovex.sdk.AppPlugin");
    // The method exists but returns a string, so calling it as a void method must fail.
    EXPECT_THROW(sdk->CallStaticVoid(plugin, "AppCallIOSBackString", {"init", "strNull", "strNull"}),
                 kel::NativeError);
    // Both methods take exactly three strings, and unused ones are filled with "strNull".
    EXPECT_THROW(sdk->CallStaticVoid(plugin, "AppCallIOS", {"init"}), kel::NativeError);
    EXPECT_THROW(sdk->CallStaticString(nullptr, "AppCallIOSBackString", {"init", "strNull", "strNull"}),
                 kel::NativeError);
    EXPECT_EQ(sdk->CallStaticString(plugin, "AppCallIOSBackString", {"adsVideoAdReady", "strNull", "strNull"}), "1");
    EXPECT_EQ(sdk->CallStaticString(plugin, "AppCallIOSBackString", {"Chanel", "strNull", "strNull"}), "");
}

}  // namespace
}  // namespace sdktest
