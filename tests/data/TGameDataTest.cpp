// Stored player data: loading at first run, the days-in-a-row rule, the
// setters' write-through and SDK calls, and the "playeritem" text form.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/platform/PrefStore.h"
#include "src/data/TGameData.h"
#include "src/sdk/SdkHelper.h"
#include "shared/GameWorld.h"

namespace {

using gametest::GameWorld;

// The bridge and the player data, loaded by their first run.
struct PlayerWorld : GameWorld {
    // The default day is 2026-03-07, so a stored 2026-03-06 means yesterday in the tests that name
    // no day.
    explicit PlayerWorld(kel::Date today = {2026, 3, 7}) : GameWorld(today) {}
    // Adds the bridge ahead of the player data, then runs the step in which the data is loaded. A
    // test that wants stored values must write them after building the world and before this call.
    TGameData* Load() {
        Add<SdkHelper>("SdkHelper");
        data = Add<TGameData>("TGameData");
        Step();
        return data;
    }
    // Null until Load has run.
    TGameData* data = nullptr;
};

TEST(TGameDataLoad, FirstRunOnAFreshInstall) {
    PlayerWorld world;
    TGameData* data = world.Load();

    EXPECT_EQ(data->TLevel(), 1);
    EXPECT_EQ(data->TScoreBest(), 0);
    EXPECT_EQ(data->TSelectBall(), 0);
    EXPECT_EQ(data->TStartCount(), 0);
    EXPECT_EQ(data->TScore(), 0);
    EXPECT_EQ(data->playeritem, (std::vector<int>{0, 1, 5}));  // ball 1 for day 1, ball 5 for everyone
    // The fallback "?" (and -1 for numbers) is never an expected value, so a missing key cannot
    // pass for a stored one.
    EXPECT_EQ(kel::Prefs::GetString("playeritem", "?"), "0;1;");  // ball 5 is not saved yet
    EXPECT_EQ(kel::Prefs::GetString("loninTime", "?"), "2026-03-07");
    EXPECT_EQ(kel::Prefs::GetInt("loginCount", -1), 1);
    EXPECT_TRUE(world.log.Contains("loginCount:1"));
    // Loading writes nothing back and tells the SDK nothing.
    EXPECT_FALSE(kel::Prefs::HasKey("tLevel"));
    EXPECT_FALSE(kel::Prefs::HasKey("tScoreBest"));
    EXPECT_TRUE(world.sdk->CallsOf("EventStatic").empty());
    EXPECT_TRUE(world.sdk->CallsOf("LeaderboardsScore").empty());
}

TEST(TGameDataLoad, StoredValuesAreUsedAsFound) {
    PlayerWorld world;
    kel::Prefs::SetInt("tLevel", 6);
    kel::Prefs::SetInt("tScoreBest", 99);
    kel::Prefs::SetInt("tSelectBall", 42);  // not checked against the balls there are
    kel::Prefs::SetInt("tStartCount", 12);
    kel::Prefs::SetString("playeritem", "0;1;2");  // a rewrite would add the last ";"
    // The stored date is the world's own day, so the count stays at 2 and names ball 2, which is
    // owned already.
    kel::Prefs::SetString("loninTime", "2026-03-07");
    kel::Prefs::SetInt("loginCount", 2);
    TGameData* data = world.Load();

    EXPECT_EQ(data->TLevel(), 6);
    EXPECT_EQ(data->TScoreBest(), 99);
    EXPECT_EQ(data->TSelectBall(), 42);
    EXPECT_EQ(data->TStartCount(), 12);
    EXPECT_EQ(data->LoginCount(), 2);
    EXPECT_EQ(data->playeritem, (std::vector<int>{0, 1, 2, 5}));
    EXPECT_EQ(kel::Prefs::GetString("playeritem", "?"), "0;1;2");  // ball 2 was owned: nothing written
}

// Marks a count that is not to be stored, so INT_MIN itself cannot be a stored count in the table;
// the lowest one tried is INT_MIN + 1.
constexpr int kNoKey = INT_MIN;

struct LoginCase {
    const char* what;
    kel::Date today;
    std::string storedDate;  // "" = no key
    int storedCount;         // kNoKey = no key
    int expectedCount;
    // Whether the log must have a line that begins with "loninTime is not a date". The stored "0"
    // is not reported that way, although it too restarts the count.
    bool unreadable = false;
};

// The day after the stored date adds one, the same day keeps the count, and any other date, or
// text that gives none, starts again at 1. With 2026-03-06 and 3 stored, a start on 2026-03-07
// gives 4. At the edges, INT_MAX stays where it is instead of overflowing, and a count below 1
// becomes 1 on the next day.
TEST(TGameDataLogin, DaysInARow) {
    const LoginCase cases[] = {
        {"fresh install", {2026, 3, 7}, "", kNoKey, 1},
        {"recorded as never", {2026, 3, 7}, "0", 5, 1},
        {"yesterday", {2026, 3, 7}, "2026-03-06", 3, 4},
        {"two days ago", {2026, 3, 7}, "2026-03-05", 3, 1},
        {"a year ago yesterday", {2026, 3, 7}, "2025-03-06", 3, 1},
        {"clock went back", {2026, 3, 7}, "2026-03-08", 3, 1},
        {"same day again", {2026, 3, 7}, "2026-03-07", 3, 3},
        {"across new year", {2026, 1, 1}, "2025-12-31", 6, 7},
        {"after a leap day", {2024, 3, 1}, "2024-02-29", 2, 3},
        {"M/d/yyyy yesterday", {2026, 3, 7}, "3/6/2026", 3, 4},
        {"yyyy/M/d yesterday", {2026, 3, 7}, "2026/3/6", 3, 4},
        {"M/d/yyyy same day", {2026, 3, 7}, "03/07/2026", 3, 3},
        {"another culture's text", {2026, 3, 7}, "07.03.2026", 3, 1, true},
        {"no date at all", {2026, 3, 7}, "yesterday", 3, 1, true},
        {"impossible date", {2026, 3, 1}, "2026-02-30", 3, 1, true},
        {"count at the top", {2026, 3, 7}, "2026-03-06", INT_MAX, INT_MAX},
        {"negative count, same day", {2026, 3, 7}, "2026-03-07", -7, -7},
        {"negative count, yesterday", {2026, 3, 7}, "2026-03-06", -1003409093, 1},
        {"lowest count, yesterday", {2026, 3, 7}, "2026-03-06", INT_MIN + 1, 1},
        {"zero count, yesterday", {2026, 3, 7}, "2026-03-06", 0, 1},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerWorld world(c.today);
        if (!c.storedDate.empty()) kel::Prefs::SetString("loninTime", c.storedDate);
        if (c.storedCount != kNoKey) kel::Prefs::SetInt("loginCount", c.storedCount);
        TGameData* data = world.Load();

        EXPECT_EQ(data->LoginCount(), c.expectedCount);
        EXPECT_EQ(kel::Prefs::GetInt("loginCount", -1), c.expectedCount);
        // The date is rewritten in the short form whatever form it was read from: "03/07/2026" on
        // the same day becomes "2026-03-07".
        EXPECT_EQ(kel::Prefs::GetString("loninTime", "?"), kel::FormatShortDate(c.today));
        EXPECT_TRUE(world.log.Contains("loginCount:" + std::to_string(c.expectedCount)));
        EXPECT_EQ(world.log.ContainsPrefix("loninTime is not a date"), c.unreadable);
        // A same-day count of -7 is kept as it is, but must not turn into a ball with the id -7.
        for (int id : data->playeritem) EXPECT_GE(id, 0) << "a day ball that no day names";
    }
}

// The ball comes from the count after this start, not from the stored one: 3 stored yesterday
// becomes 4 and gives ball 4, while 7 becomes 8 and gives none.
TEST(TGameDataLogin, TheCountNamesTheBallGivenUpToSeven) {
    struct Case {
        int storedCount;  // the last start was yesterday
        std::vector<int> owned;
        // Ball 5 is in the list but not in this text, because loading adds it after the day's ball
        // has been saved.
        std::string stored;
    } cases[] = {
        {3, {0, 4, 5}, "0;4;"},
        {6, {0, 7, 5}, "0;7;"},
        {7, {0, 5}, "0;"},  // day 8: nothing more to give
        {20, {0, 5}, "0;"},
        {-8, {0, 1, 5}, "0;1;"},  // a count below 1 from the store: the next day is day 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedCount);
        PlayerWorld world;
        // Only ball 0 is owned at first, so any other ball in the list was given by this start.
        kel::Prefs::SetString("playeritem", "0;");
        kel::Prefs::SetString("loninTime", "2026-03-06");
        kel::Prefs::SetInt("loginCount", c.storedCount);
        TGameData* data = world.Load();
        EXPECT_EQ(data->playeritem, c.owned);
        EXPECT_EQ(kel::Prefs::GetString("playeritem", "?"), c.stored);
    }
}

TEST(TGameDataSetters, ANewBestIsStoredBeforeItIsReported) {
    PlayerWorld world;
    kel::Prefs::SetInt("tScoreBest", 50);
    TGameData* data = world.Load();
    int storedWhenReported = -1;
    // The hook reads the store at the very moment of the report, so finding 57 there proves the
    // write came first. A check made after the setter returned could not tell the order. It is set
    // after Load, so it sees only what the setters send.
    world.sdk->onCall = [&](const gametest::SdkCall& call) {
        if (call.func == "LeaderboardsScore") storedWhenReported = kel::Prefs::GetInt("tScoreBest", -1);
    };

    data->TScore(50);  // equal to the best: nothing
    // Lower than the best of 50: the running score changes, the best does not.
    data->TScore(12);
    EXPECT_EQ(data->TScore(), 12);
    EXPECT_EQ(data->TScoreBest(), 50);
    EXPECT_TRUE(world.sdk->CallsOf("LeaderboardsScore").empty());

    data->TScore(57);
    EXPECT_EQ(data->TScoreBest(), 57);
    EXPECT_EQ(kel::Prefs::GetInt("tScoreBest", -1), 57);
    EXPECT_EQ(storedWhenReported, 57);
    auto reports = world.sdk->CallsOf("LeaderboardsScore");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].arg1, "zolpy_ranking_00");
    EXPECT_EQ(reports[0].arg2, "57");
    EXPECT_FALSE(kel::Prefs::HasKey("tScore"));  // the running score lives in memory
}

TEST(TGameDataSetters, EverySetOfTheLevelSendsTheScoreEvent) {
    PlayerWorld world;
    TGameData* data = world.Load();
    data->TLevel(1);  // unchanged, sent anyway
    data->TLevel(2);
    EXPECT_EQ(kel::Prefs::GetInt("tLevel", -1), 2);
    auto events = world.sdk->CallsOf("EventStatic");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].arg1, "ID_score");
    // The text is the level, a semicolon and a fixed label.
    EXPECT_EQ(events[0].arg2, "1;最高Level：");
    EXPECT_EQ(events[1].arg2, "2;最高Level：");
}

TEST(TGameDataSetters, WritesGoThroughToTheStoreFile) {
    PlayerWorld world;
    TGameData* data = world.Load();
    data->TSelectBall(3);
    data->TStartCount(8);
    data->TScoreBest(70);
    // This date and the count below differ from the 2026-03-07 and 1 that loading has just stored,
    // so only the setters can have put them in the file.
    data->LoninTime("2026-01-02");
    data->LoginCount(4);
    data->AddBalls(9);

    // A second store on the same file sees every value at once.
    auto other = kel::PrefStore::Open(world.folder.Path());
    EXPECT_EQ(other->GetInt("tSelectBall", -1), 3);
    EXPECT_EQ(other->GetInt("tStartCount", -1), 8);
    EXPECT_EQ(other->GetInt("tScoreBest", -1), 70);
    EXPECT_EQ(other->GetString("loninTime", "?"), "2026-01-02");
    EXPECT_EQ(other->GetInt("loginCount", -1), 4);
    EXPECT_EQ(other->GetString("playeritem", "?"), "0;1;5;9;");  // Save takes ball 5 along
}

TEST(TGameDataSetters, WithoutTheBridgeValuesAreStillStored) {
    PlayerWorld world;
    // Added by hand, because Load would bring the bridge with it.
    TGameData* data = world.Add<TGameData>("TGameData");
    world.Step();
    data->TLevel(3);
    // The best is 0 in a fresh store, so 10 is a new best and takes the reporting path as well,
    // here with nobody to report to.
    data->TScore(10);
    EXPECT_EQ(kel::Prefs::GetInt("tLevel", -1), 3);
    EXPECT_EQ(kel::Prefs::GetInt("tScoreBest", -1), 10);
    EXPECT_TRUE(world.sdk->calls.empty());
    EXPECT_TRUE(world.log.ContainsPrefix("TGameData: no SdkHelper"));
}

TEST(TGameDataBalls, AddBallsAppendsOnceAndSaves) {
    PlayerWorld world;
    TGameData* data = world.Load();
    // With the key gone any write would show at once; the list in memory still holds 0, 1 and 5.
    kel::Prefs::DeleteKey("playeritem");
    data->AddBalls(1);  // owned already: nothing written
    EXPECT_FALSE(kel::Prefs::HasKey("playeritem"));
    data->AddBalls(12);
    data->AddBalls(12);
    EXPECT_EQ(data->playeritem, (std::vector<int>{0, 1, 5, 12}));
    EXPECT_EQ(kel::Prefs::GetString("playeritem", "?"), "0;1;5;12;");
}

// The text is split at semicolons, and a part that is not a whole number within the range of int
// is dropped without ending the read: "3;x;;7" gives 3 and 7. Spaces around a number and a single
// leading plus are accepted. 2147483648, one above INT_MAX, is left out rather than clamped.
TEST(PlayerItemText, Decoding) {
    struct Case {
        const char* text;
        std::vector<int> ids;
    } cases[] = {
        {"", {}},
        {"0", {0}},
        {"0;1;5;", {0, 1, 5}},
        {"3;x;;7", {3, 7}},
        {"0;;x;3", {0, 3}},
        {";;;", {}},
        {" 4 ;+5;-6", {4, 5, -6}},
        {"2147483647;-2147483648;2147483648;-2147483649", {INT_MAX, INT_MIN}},
        {"1e3;0x10;7.0;+-1;++2;-;+", {}},
        {"8;8", {8, 8}},  // the text is taken as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TGameData::DecodePlayerItems(c.text), c.ids);
    }
}

// Every id is followed by a semicolon, the last one included, and an empty list gives an empty
// text. Each row is also decoded again, so the two directions cannot drift apart.
TEST(PlayerItemText, EncodingReadsBack) {
    struct Case {
        std::vector<int> ids;
        const char* text;
    } cases[] = {{{}, ""}, {{0, 1, 5}, "0;1;5;"}, {{-3, INT_MAX}, "-3;2147483647;"}};
    for (const Case& c : cases) {
        EXPECT_EQ(TGameData::EncodePlayerItems(c.ids), c.text);
        EXPECT_EQ(TGameData::DecodePlayerItems(c.text), c.ids);
    }
}

}  // namespace
