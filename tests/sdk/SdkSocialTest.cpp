// Analytics events, leaderboard scores and the social buttons.
#include <gmock/gmock.h>

#include <functional>

#include "tests/sdk/SdkTest.h"

namespace sdktest {
namespace {

using ::testing::ElementsAre;

// Runs the bridge's analytics, score and button operations and compares the recorded calls
// exactly, order and count included. An event carries two values: the id with "ID_" in front, and
// the name joined to the text by a semicolon. The button operations that report an event send it
// before their own call, while score reports and ShowPush send one call and Share sends none.
TEST_F(SdkTest, EventsSendTheIdAndTheNameBeforeTheTextFillingBlanksWithTheId) {
    struct Case {
        // Either blank is filled with the id: a missing msgname gives "good;点赞", a missing msg
        // gives "name;x", and with both missing the id appears twice, as in
        // "GameCenter;GameCenter".
        std::string mesgid, msg, msgname;
        std::string arg1, arg2;
    };
    // Full-width colons written as escapes so a plain ':' cannot pass for one.
    const std::vector<Case> cases = {
        {"good", "点赞", "", "ID_good", "good;点赞"},
        {"GameCenter", "", "", "ID_GameCenter", "GameCenter;GameCenter"},
        {"score", "最高Level\uFF1A", "7", "ID_score", "7;最高Level\uFF1A"},
        {"stargame", "开始游戏:12", "", "ID_stargame", "stargame;开始游戏:12"},
        {"banner", "Banner关闭", "", "ID_banner", "banner;Banner关闭"},
        {"x", "", "name", "ID_x", "name;x"},
    };
    for (const Case& c : cases) {
        sdk->EventStatic(c.mesgid, c.msg, c.msgname);
        // Case "score" has both parts, so the 7 comes first and the label follows, with its
        // full-width colon unchanged.
        EXPECT_THAT(bridge->Take(), ElementsAre(Void("EventStatic", c.arg1, c.arg2))) << c.mesgid;
    }
    // The log is not cleared between cases, so the front line belongs to the first one. Its
    // semicolon is part of the second value; the commas come from the log format.
    EXPECT_EQ(log.Infos().front(), "EventStatic:ID_good,good;点赞,");
}

TEST_F(SdkTest, EachSocialOperationSendsItsCallsInOrderEventFirst) {
    struct Case {
        const char* name;
        // The helper is passed in when the case runs, so the table itself captures nothing from
        // the fixture.
        std::function<void(SdkHelper&)> operation;
        std::vector<SdkCall> sent;
    };
    const std::vector<Case> cases = {
        {"Good", [](SdkHelper& s) { s.Good(); }, {Void("EventStatic", "ID_good", "good;点赞"), Void("Good")}},
        {"GameCenter", [](SdkHelper& s) { s.GameCenter(); },
         {Void("EventStatic", "ID_GameCenter", "GameCenter;GameCenter"), Void("GameCenter")}},
        {"Guide", [](SdkHelper& s) { s.Guide(); }, {Void("EventStatic", "ID_guide", "guide;评论引导"), Void("Guide")}},
        {"Achievements", [](SdkHelper& s) { s.Achievements(); },
         {Void("EventStatic", "ID_Achievements", "Achievements;Achievements"), Void("Achievements")}},
        {"ReportScore", [](SdkHelper& s) { s.ReportScore("zolpy_ranking_00", "57"); },
         {Void("LeaderboardsScore", "zolpy_ranking_00", "57")}},
        {"AchievementsScore", [](SdkHelper& s) { s.AchievementsScore("a1", "3"); },
         {Void("AchievementsScore", "a1", "3")}},
        {"ShowPush", [](SdkHelper& s) { s.ShowPush(); }, {Void("ShowPush")}},
        {"Share", [](SdkHelper& s) { s.Share("shot.jpg"); }, {}},
    };
    for (const Case& c : cases) {
        c.operation(*sdk);
        // Take() also empties the record, so a call too many would fail its own case and not spill
        // into the next.
        EXPECT_EQ(bridge->Take(), c.sent) << c.name;
    }
}

TEST_F(SdkTest, AScoreReportLogsItsCallLine) {
    sdk->ReportScore("zolpy_ranking_00", "57");
    // Score reports go through the same logging path as events, with each value followed by a
    // comma.
    EXPECT_THAT(log.Infos(), ElementsAre("LeaderboardsScore:zolpy_ranking_00,57,"));
}

}  // namespace
}  // namespace sdktest
