// SdkHelper against a real Java VM and the test double of the SDK's class.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/sdk/jni/JniBridge.h"
#include "shared/SdkScene.h"

namespace sdktest {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs SdkHelper through the real JNI bridge into a Java double that records what it receives,
// then reads the record back and compares it. Results travel the other way too: Java reports from
// a thread of its own, and the report waits in a queue until the frame loop delivers it. A second
// fixture builds the bridge without the SDK's class, to show that calls then fail quietly.
const std::string kSdkClasses = KEL_JAVA_TESTSDK_CLASSES;

// One call as the double recorded it: method, function name, arg1, arg2.
using Call = std::array<std::string, 4>;

class SdkHelperJniTest : public ::testing::Test, public SdkScene {
protected:
    // The class path is a parameter so that a derived fixture can start the bridge with a
    // different one.
    explicit SdkHelperJniTest(const std::string& classPath = kSdkClasses) {
        // Each bridge has a class loader of its own: the double starts with no calls.
        auto made = std::make_unique<kel::JniBridge>(classPath, KEL_JAVA_ENGINE_CLASSES);
        // Taken before the move, after which `made` is empty. The service owns the bridge and this
        // pointer only borrows it.
        jni = made.get();
        kel::Service<kel::NativeBridge>::Install(std::move(made));
    }
    ~SdkHelperJniTest() override { kel::Service<kel::NativeBridge>::Install(nullptr); }

    // Read through the handle SdkHelper keeps, so reading looks nothing up.
    std::vector<Call> Calls() {
        // Sends either no values or both: "callCount" goes without any, "callPart" with the call's
        // index and the part's number. SdkHelper must already have made a successful call, since
        // that is what fills the handle used here.
        auto ask = [&](const std::string& f, const std::string& a1 = "", const std::string& a2 = "") {
            return jni->CallStaticString(SdkHelper::AppPlugin, f, a1.empty() ? std::vector<std::string>{}
                                                                             : std::vector<std::string>{a1, a2});
        };
        // These reads go straight to the bridge, and the double leaves them out of its record, so
        // asking does not change the count.
        std::vector<Call> calls(std::stoi(ask("callCount")));
        for (std::size_t i = 0; i < calls.size(); ++i)
            for (int part = 0; part < 4; ++part) calls[i][part] = ask("callPart", std::to_string(i), std::to_string(part));
        return calls;
    }

    kel::JniBridge* jni = nullptr;
};

// Java always gets three strings; "strNull" stands in for a value that was not given. A call "X"
// with "a" alone is therefore X, a, strNull.
Call V(std::string f, std::string a1 = "strNull", std::string a2 = "strNull") { return {"AppCallIOS", f, a1, a2}; }
Call S(std::string f, std::string a1 = "strNull", std::string a2 = "strNull") {
    return {"AppCallIOSBackString", f, a1, a2};
}

// The texts include Chinese characters and a full-width colon, so a wrong string conversion on the
// way into Java would show as well as a wrong argument.
TEST_F(SdkHelperJniTest, EveryCallReachesJavaAsExactlyThreeStrings) {
    sdk->Good();
    sdk->ReportScore("zolpy_ranking_00", "57");
    sdk->EventStatic("score", "最高Level\uFF1A", "7");
    SdkHelper::AppCallSDK("X", {"a"});
    // Three values do not fit, so Java sees both places filled with "strNull", just as for a call
    // with none.
    SdkHelper::AppCallSDK("X", {"a", "b", "c"});
    EXPECT_TRUE(sdk->adsIncentivizedAdReady());  // the double answers "1"
    EXPECT_FALSE(sdk->adsVideoAdReady());        // and "0"
    EXPECT_THAT(Calls(), ElementsAre(V("EventStatic", "ID_good", "good;点赞"), V("Good"),
                                     V("LeaderboardsScore", "zolpy_ranking_00", "57"),
                                     V("EventStatic", "ID_score", "7;最高Level\uFF1A"), V("X", "a"), V("X"),
                                     S("adsIncentivizedAdReady"), S("adsVideoAdReady")));
}

TEST_F(SdkHelperJniTest, AHundredCallsLookTheClassUpOnce) {
    for (int i = 0; i < 100; ++i) SdkHelper::AppCallSDK("EventStatic", {"ID_n", std::to_string(i)});
    // FindClassCount counts on the bridge itself, so this proves that the handle was reused and
    // not merely that the calls succeeded.
    EXPECT_EQ(jni->FindClassCount(), 1);
    std::vector<Call> calls = Calls();
    ASSERT_EQ(calls.size(), 100u);
    EXPECT_EQ(calls[99], V("EventStatic", "ID_n", "99"));
}

TEST_F(SdkHelperJniTest, AJavaExceptionBecomesNotFindFuncWithItsDescription) {
    // This function name makes the double throw, with the value in its message. The description
    // logged in the second line includes the Java stack trace, hence the search for the method
    // name.
    SdkHelper::AppCallSDK("throw", {"boom"});
    EXPECT_THAT(log.Infos(),
                ElementsAre("throw:boom,", AllOf(StartsWith("not find funcjava.lang.RuntimeException: SDK refused boom"),
                                                 HasSubstr("at com.plovex.sdk.AppPlugin.AppCallIOS("))));
}

TEST_F(SdkHelperJniTest, AResultSentFromJavaReachesTheSubscriberOnTheFrameLoop) {
    Requester* panel = AddRequester(AdType::relife);
    panel->Request();
    // Waits until the report has been sent. Without this, the check below could pass merely
    // because the thread had not run yet, and the Step could come too early to deliver anything.
    jni->CallStaticVoid(SdkHelper::AppPlugin, "awaitReports", {});  // the double answers from a thread of its own
    EXPECT_TRUE(panel->acted.empty());  // queued, not yet delivered
    // Subscribers are called from the frame loop and not from the Java thread, so game code need
    // not expect calls from another thread.
    runner->Step();
    EXPECT_THAT(panel->acted, ElementsAre("1"));
    EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
}

class SdkHelperWithoutSdkClassTest : public SdkHelperJniTest {
protected:
    SdkHelperWithoutSdkClassTest() : SdkHelperJniTest("") {}
};

TEST_F(SdkHelperWithoutSdkClassTest, EveryCallLeavesNotFindFuncAndTheGameGoesOn) {
    SdkHelper::AppCallSDK("Good", {});
    EXPECT_EQ(SdkHelper::AppCallSDKReturnString("adsIncentivizedAdReady", {}), "");
    // The void call logs its own line and the full Java error, while the string call adds only the
    // bare "not find func" and returns an empty string.
    EXPECT_THAT(log.Infos(),
                ElementsAre("Good:",
                            AllOf(StartsWith("not find funcjava.lang.ClassNotFoundException: com.plovex.sdk.AppPlugin"),
                                  HasSubstr("\tat ")),
                            "not find func"));
    EXPECT_EQ(SdkHelper::AppPlugin, nullptr);
    EXPECT_EQ(jni->FindClassCount(), 2);  // a failed look-up is tried again
}

}  // namespace
}  // namespace sdktest
