// The outbound channel: argument packing, log lines, the kept class handle
// and what a failing SDK leaves in the log.
#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/platform/sdk/none/NoneSdk.h"
#include "tests/sdk/SdkTest.h"

namespace sdktest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the two static outbound calls, AppCallSDK and AppCallSDKReturnString, against a double
// that records what reaches the bridge, and compares that record and the log line by line. Take()
// hands over the calls recorded since the last Take(), so a loop can check each pass by itself.
// The class handle is shared static state in SdkHelper::AppPlugin: a test that installs another
// bridge also resets it, so that the next call looks the class up there. The failure test runs
// without the fixture and therefore installs, captures and cleans up for itself.
TEST_F(SdkTest, PacksZeroToThreeValuesIntoExactlyTwoArgumentsAndLogsThemAll) {
    struct Case {
        std::string func;
        std::vector<std::string> obj;
        std::string line;
        SdkCall sent;
    };
    // The bridge has room for two values. One or two are passed in order, while three are logged
    // whole but sent as if none were given: {"a", "b", "c"} logs "X:a,b,c," and arrives as
    // Void("X"). An empty string still counts as a value, so {""} logs one comma and is sent as
    // Void("X", "").
    const std::vector<Case> cases = {
        {"Good", {}, "Good:", Void("Good")},
        {"X", {"a"}, "X:a,", Void("X", "a")},
        {"LeaderboardsScore", {"zolpy_ranking_00", "57"}, "LeaderboardsScore:zolpy_ranking_00,57,",
         Void("LeaderboardsScore", "zolpy_ranking_00", "57")},
        {"X", {"a", "b", "c"}, "X:a,b,c,", Void("X")},
        {"X", {""}, "X:,", Void("X", "")},
        {"X", {"", ""}, "X:,,", Void("X", "", "")},
    };
    for (const Case& c : cases) {
        log.Clear();
        SdkHelper::AppCallSDK(c.func, c.obj);
        EXPECT_THAT(log.Infos(), ElementsAre(c.line)) << c.line;
        EXPECT_THAT(bridge->Take(), ElementsAre(c.sent)) << c.line;
    }
}

TEST_F(SdkTest, ReturnStringPacksTheSameWayLogsNothingAndReturnsTheAnswerUnchanged) {
    // The spaces around the 1 would vanish if the answer were trimmed on its way back. "R" has no
    // entry here, and a call without an answer comes back as an empty string.
    bridge->answers = {{"Q", " 1 "}};
    EXPECT_EQ(SdkHelper::AppCallSDKReturnString("Q", {}), " 1 ");
    EXPECT_EQ(SdkHelper::AppCallSDKReturnString("Q", {"a"}), " 1 ");
    EXPECT_EQ(SdkHelper::AppCallSDKReturnString("R", {"a", "b"}), "");
    EXPECT_EQ(SdkHelper::AppCallSDKReturnString("R", {"a", "b", "c"}), "");
    EXPECT_THAT(bridge->Take(), ElementsAre(Ask("Q"), Ask("Q", "a"), Ask("R", "a", "b"), Ask("R")));
    EXPECT_THAT(log.Lines(), IsEmpty());
}

// The strings of a call are kept for the next one; a call made while another
// is still on its way (the SDK answering at once) must not write over them.
TEST_F(SdkTest, ACallMadeWhileAnotherIsOnItsWayLeavesTheFirstCallsStringsAlone) {
    // The spy owns the receiving double and passes calls on to it after running onCall, so a
    // nested call is recorded before the one that caused it. The raw pointer stays good for as
    // long as the spy is installed.
    auto receiving = std::make_unique<SdkDouble>();
    SdkDouble* sdk = receiving.get();
    auto spy = std::make_unique<SdkDouble>(std::move(receiving));
    spy->onCall = [](const SdkCall& call) {
        // The nested value is longer than "a" and "b", so if both calls shared the same strings,
        // the outer call's would be overwritten before they are passed on.
        if (call.func == "Outer") SdkHelper::AppCallSDK("Inner", {"a value longer than the first call's"});
        if (call.func == "Ask") SdkHelper::AppCallSDK("Inner", {"x", "y"});
    };
    kel::Service<kel::NativeBridge>::Install(std::move(spy));
    SdkHelper::AppPlugin.reset();

    SdkHelper::AppCallSDK("Outer", {"a", "b"});
    // The log shows the opposite order to the record below: the outer line is written before the
    // bridge is called, and the inner one during that call.
    EXPECT_THAT(log.Infos(), ElementsAre("Outer:a,b,", "Inner:a value longer than the first call's,"));
    SdkHelper::AppCallSDKReturnString("Ask", {"q"});
    // Sent with no values after calls that had some, so a string left over from them would show up
    // in the record.
    SdkHelper::AppCallSDK("Last", {});
    EXPECT_THAT(sdk->Take(), ElementsAre(Void("Inner", "a value longer than the first call's"), Void("Outer", "a", "b"),
                                         Void("Inner", "x", "y"), Ask("Ask", "q"), Void("Last")));
}

TEST_F(SdkTest, TheClassIsLookedUpOnceForAHundredCallsOfBothKinds) {
    for (int i = 0; i < 50; ++i) {
        SdkHelper::AppCallSDK("EventStatic", {std::to_string(i)});
        SdkHelper::AppCallSDKReturnString("adsVideoAdReady", {});
    }
    // Two calls in each of 50 passes make 100, and both kinds share the one handle, hence a single
    // look-up.
    EXPECT_EQ(bridge->calls.size(), 100u);
    EXPECT_EQ(bridge->findClassCount, 1);
}

TEST_F(SdkTest, AFailedLookUpIsTriedAgainOnTheNextCallAndKeptOnceFound) {
    bridge->classMissing = true;
    SdkHelper::AppCallSDK("Good", {});
    // The handle stays null after a failure, and that is what makes the next call look again
    // instead of giving up for good.
    EXPECT_EQ(SdkHelper::AppPlugin, nullptr);
    bridge->classMissing = false;
    SdkHelper::AppCallSDK("Good", {});
    SdkHelper::AppCallSDK("Good", {});
    // Three calls need two look-ups: the first fails, the second finds the class, the third uses
    // the kept handle. Only the last two reach the bridge.
    EXPECT_EQ(bridge->findClassCount, 2);
    EXPECT_THAT(bridge->Take(), ElementsAre(Void("Good"), Void("Good")));
}

// What each failure leaves in the log: the call line, then "not find func" and
// the error's full description; the string call logs "not find func" alone.
TEST(SdkChannelFailure, FailuresNeverReachTheCallerAndLeaveTheirLines) {
    const std::string missing = "java.lang.ClassNotFoundException: com.plovex.sdk.AppPlugin";
    const std::string javaTrace =
        "java.lang.RuntimeException: SDK refused\n\tat com.plovex.sdk.AppPlugin.AppCallIOS(AppPlugin.java:28)";
    struct Case {
        const char* name;
        std::function<void()> install;
        std::string description;
    };
    // An SDK that is absent and a bridge that is null must read the same in the log. A NativeError
    // is logged with its text as it stands, while another C++ exception gets its type name in
    // front, as in "std::length_error: too long".
    const std::vector<Case> cases = {
        {"none SDK", [] { kel::Service<kel::NativeBridge>::Install(std::make_unique<kel::NoneSdk>()); }, missing},
        {"no bridge installed", [] { kel::Service<kel::NativeBridge>::Install(nullptr); }, missing},
        {"the Java code fails",
         [&] {
             auto b = std::make_unique<SdkDouble>();
             b->failCall = [&] { throw kel::NativeError(javaTrace); };
             kel::Service<kel::NativeBridge>::Install(std::move(b));
         },
         javaTrace},
        {"a C++ error",
         [] {
             auto b = std::make_unique<SdkDouble>();
             b->failCall = [] { throw std::length_error("too long"); };
             kel::Service<kel::NativeBridge>::Install(std::move(b));
         },
         "std::length_error: too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A handle kept from the previous case would let this one skip its look-up, and the
        // missing-class cases would then not fail where they should.
        SdkHelper::AppPlugin.reset();
        c.install();
        kel::LogCapture log;
        SdkHelper::AppCallSDK("Good", {});
        EXPECT_THAT(log.Infos(), ElementsAre("Good:", "not find func" + c.description));
        log.Clear();
        EXPECT_EQ(SdkHelper::AppCallSDKReturnString("adsIncentivizedAdReady", {}), "");
        EXPECT_THAT(log.Infos(), ElementsAre("not find func"));
        EXPECT_THAT(log.Errors(), IsEmpty());
    }
    // No fixture clears the service and the handle here, so both are emptied by hand before the
    // next test.
    kel::Service<kel::NativeBridge>::Install(nullptr);
    SdkHelper::AppPlugin.reset();
}

}  // namespace
}  // namespace sdktest
