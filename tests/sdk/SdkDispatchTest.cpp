// Inbound messages: "<Func name>|<value>" delivered through the engine to SDKCallApp.
#include <gmock/gmock.h>

#include <stdexcept>

#include "tests/sdk/SdkTest.h"

namespace sdktest {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Feeds message strings to the bridge and checks their three visible effects: the value handed to
// subscribers of adsIncentCallBack, the info lines and the error lines. Receive() goes through the
// engine, where an unknown name ends as one error line. A direct call of SDKCallApp lets the
// exception out to its caller instead. The constant is the log line of the analytics event that a
// banner close sends.
const std::string kBannerEvent = "EventStatic:ID_banner,banner;Banner关闭,";

TEST_F(SdkTest, DispatchesEachMessageByItsNameAndValue) {
    struct Case {
        std::string message;
        std::vector<std::string> rewarded;  // values handed to the ad manager's handlers
        std::vector<std::string> infos;     // log lines
        bool dropped = false;               // an error line naming the message
    };
    // The value counts only when the message has exactly one bar: "adsIncentivizedAd|1|0" and a
    // message with no bar both yield an empty value. Share takes nothing but "1" as true. Names
    // are trimmed but must match in case, so "adsbannerhide" is dropped, and a number such as "8"
    // is no name either. An empty message is ignored without a line, whereas "|1" is an error.
    const std::vector<Case> cases = {
        {"adsIncentivizedAd|1", {"1"}, {}},
        {"adsIncentivizedAd|0", {"0"}, {}},
        {"adsIncentivizedAd", {""}, {}},
        {"adsIncentivizedAd|1|0", {""}, {}},
        {"adsIncentivizedAd|", {""}, {}},
        {" adsIncentivizedAd\t|1", {"1"}, {}},
        {"Share|1", {}, {"true"}},
        {"Share|0", {}, {"false"}},
        {"Share", {}, {"false"}},
        {"Share|yes", {}, {"false"}},
        {"Share|1|1", {}, {"false"}},
        {"adsBannerHide|1", {}, {kBannerEvent}},
        {"adsBannerHide|whatever", {}, {kBannerEvent}},
        {"adsBanner|1", {}, {}},
        {"init|1", {}, {}},
        {"adsInterstitialAd|1", {}, {}},
        {"adsVideoAd|0", {}, {}},
        {"EventStatic|x", {}, {}},
        {"adsbannerhide|1", {}, {}, true},
        {"Banner|1", {}, {}, true},
        {"8|1", {}, {}, true},
        {"|1", {}, {}, true},
        {"", {}, {}},
    };
    kel::ActionOwner listener;
    std::vector<std::string> rewarded;
    ads->adsIncentCallBack.Add(&listener, [&](const std::string& r) { rewarded.push_back(r); });

    for (const Case& c : cases) {
        SCOPED_TRACE("message '" + c.message + "'");
        rewarded.clear();
        log.Clear();
        Receive(c.message);
        EXPECT_THAT(rewarded, ElementsAreArray(c.rewarded));
        EXPECT_THAT(log.Infos(), ElementsAreArray(c.infos));
        if (c.dropped) {
            // The error quotes the name without its value; for "|1" the name is empty and the line
            // must hold ''.
            std::string name = c.message.substr(0, c.message.find('|'));
            EXPECT_THAT(log.Errors(), ElementsAre(AllOf(HasSubstr("SDKCallApp"), HasSubstr("'" + name + "'"))));
        } else {
            EXPECT_THAT(log.Errors(), IsEmpty());
        }
    }
}

TEST_F(SdkTest, AnUnknownNameCalledDirectlyThrowsForTheCallerToSee) {
    EXPECT_THROW(sdk->SDKCallApp("Banner|1"), std::invalid_argument);
    // An empty message returns quietly, unlike an unknown name.
    EXPECT_NO_THROW(sdk->SDKCallApp(""));
}

TEST_F(SdkTest, MessagesFindTheBridgeByTheNameItTookAtCreation) {
    EXPECT_EQ(sdk->Object().name, "SdkHelper");
    // The engine delivers by object name, so renaming the object would cut the SDK off from
    // SDKCallApp.
    EXPECT_EQ(kel::FindObject("SdkHelper"), &sdk->Object());
    EXPECT_EQ(SdkHelper::Instance, sdk);
}

// Outside text echoed into the log is cut short, whatever size it came in.
TEST_F(SdkTest, AHugeUnknownMessageLeavesAShortLogLine) {
    // The text begins with the known name adsBanner, so a match on the beginning alone would
    // wrongly accept it. With 8,388,608 letters after those 9, the name is 8,388,617 bytes long.
    const std::string huge = "adsBanner" + std::string(8 << 20, 'x') + "|1";
    Receive(huge);
    ASSERT_EQ(log.Errors().size(), 1u);
    const std::string line = log.Errors().front();
    EXPECT_LT(line.size(), 600u);
    // The line keeps the start of the name and gives its full length; the 2 taken off are the bar
    // and the value.
    EXPECT_THAT(line, AllOf(HasSubstr("SDKCallApp"), HasSubstr("'adsBannerxxx"),
                            HasSubstr("(" + std::to_string(huge.size() - 2) + " bytes)")));
}

}  // namespace
}  // namespace sdktest
