/*
 * Runs JniBridge against a real Java VM and a double of the SDK class that records the calls it
 * gets and picks its answer by function name. Each test has its own fixture, and so its own bridge
 * and class handle, while the VM beneath belongs to the whole process. Void and Answer send calls
 * in. What comes back is read as a return value, from the double's record through Calls, as a
 * NativeError's text through ErrorOf, or from the message queue, which SDK threads fill. Several
 * tests compare the whole record, so it has to start empty with each fixture.
 */
#include "engine/platform/sdk/jni/JniBridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Messages.h"

namespace kel {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

// Both paths come from macros the build has to define. JniBridge takes the SDK's path first and
// the engine's second; both are plain strings, so the compiler does not notice a swap.
const std::string kSdkClasses = KEL_JAVA_TESTSDK_CLASSES;
const std::string kEngineClasses = KEL_JAVA_ENGINE_CLASSES;
const std::string kSdkClass = "com.plovex.sdk.AppPlugin";

// One recorded call of the SDK double: method, function name, arg1, arg2.
using Call = std::array<std::string, 4>;

// Queued messages as (object, method, text), in arrival order.
std::vector<std::array<std::string, 3>> QueuedMessages() {
    std::vector<std::array<std::string, 3>> out;
    for (Message& m : messages::TakeAll()) out.push_back({m.objectName, m.method, m.text});
    return out;
}

// Returns the text of the NativeError that the call throws. If nothing is thrown the test is
// marked failed but runs on, and the empty result then fails the caller's matcher too. Other
// exception types pass straight through.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const NativeError& e) {
        return e.what();
    }
    ADD_FAILURE() << "expected a NativeError";
    return "";
}

class JniBridgeTest : public ::testing::Test {
protected:
    JniBridge bridge{kSdkClasses, kEngineClasses};
    // Must stay below bridge: members are initialised in order of declaration, and this one calls
    // into it.
    NativeClassHandle plugin = bridge.FindClass(kSdkClass);

    // The default "strNull" is ordinary text to the bridge and is recorded as those seven letters,
    // not as a Java null.
    void Void(const std::string& func, const std::string& arg1 = "strNull", const std::string& arg2 = "strNull") {
        bridge.CallStaticVoid(plugin, "AppCallIOS", {func, arg1, arg2});
    }
    std::string Answer(const std::string& func, const std::string& arg1 = "strNull",
                       const std::string& arg2 = "strNull") {
        return bridge.CallStaticString(plugin, "AppCallIOSBackString", {func, arg1, arg2});
    }
    // Every call the double recorded, read back part by part so any text survives.
    std::vector<Call> Calls() {
        // Numbers cross as decimal text, since the bridge's calls carry strings. std::stoi throws
        // if the answer is not a number.
        int count = std::stoi(bridge.CallStaticString(plugin, "callCount", {}));
        std::vector<Call> calls(count);
        for (int i = 0; i < count; ++i) {
            // Parts follow the order of Call: 0 is the method, 1 the function name, 2 arg1 and 3
            // arg2.
            for (int part = 0; part < 4; ++part) {
                calls[i][part] = bridge.CallStaticString(plugin, "callPart", {std::to_string(i), std::to_string(part)});
            }
        }
        return calls;
    }
    // The double answers shown videos from threads of its own; wait for them.
    void AwaitReports() { bridge.CallStaticVoid(plugin, "awaitReports", {}); }
};

// The VM the game starts keeps no monitoring file in the temp folder (it used
// to leave /tmp/hsperfdata_<user>/<pid> behind every run that was killed).
TEST_F(JniBridgeTest, TheVmLeavesNoPerformanceFileInTheTempFolder) {
    // Without this check the file could be missing simply because no VM is running.
    ASSERT_EQ(Answer("adsIncentivizedAdReady").size(), 1u);  // the VM is up and answering
    const passwd* me = ::getpwuid(::getuid());
    ASSERT_NE(me, nullptr);
    EXPECT_FALSE(std::filesystem::exists("/tmp/hsperfdata_" + std::string(me->pw_name) + "/" + std::to_string(::getpid())));
}

TEST_F(JniBridgeTest, EachCallDeliversItsThreeStringsExactly) {
    // The odd rows hold empty strings, a separator, a line break and outer spaces, which joining
    // or trimming the arguments would damage.
    const std::vector<std::array<std::string, 3>> cases = {
        {"Good", "strNull", "strNull"},
        {"LeaderboardsScore", "zolpy_ranking_00", "57"},
        {"EventStatic", "ID_3", "stargame;点赞"},
        {"", "", ""},
        {"a|b", "line\nbreak", " spaced "},
    };
    std::vector<Call> expected;
    for (const auto& [func, arg1, arg2] : cases) {
        Void(func, arg1, arg2);
        Answer(func, arg1, arg2);
        expected.push_back({"AppCallIOS", func, arg1, arg2});
        expected.push_back({"AppCallIOSBackString", func, arg1, arg2});
    }
    EXPECT_EQ(Calls(), expected);
}

// A Java null comes back as "", so a caller cannot tell it from an empty answer.
TEST_F(JniBridgeTest, ReturnsTheSdkAnswerAndNullAsEmpty) {
    struct Case {
        std::string func, answer;
    };
    for (const Case& c : std::vector<Case>{
             {"adsIncentivizedAdReady", "1"}, {"adsVideoAdReady", "0"}, {"null", ""}, {"init", ""}}) {
        EXPECT_EQ(Answer(c.func), c.answer) << c.func;
    }
}

// Each direction is checked on its own against code points, so two matching
// mistakes (say Latin-1 both ways) cannot pass as a round trip.
TEST_F(JniBridgeTest, Utf8TextCrossesIntactBothWays) {
    struct Case {
        std::string text;
        std::string codePoints;  // as Java counts them, in decimal
    };
    // JNI's own string functions use modified UTF-8, which differs from the standard form for NUL
    // and for characters above U+FFFF, hence the last rows. 😀 is U+1F600, 128512 in decimal, and
    // is two chars in a Java string but one code point. The "a\0b" row gives its length because a
    // bare literal would end at the NUL.
    const std::vector<Case> cases = {
        {"点赞", "28857 36190"},
        {"最高Level：", "26368 39640 76 101 118 101 108 65306"},
        {"😀 𠀀", "128512 32 131072"},
        {std::string("a\0b", 3), "97 0 98"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Answer("codePoints", c.text), c.codePoints) << c.text;
        EXPECT_EQ(Answer("fromCodePoints", c.codePoints), c.text) << c.codePoints;
        EXPECT_EQ(Answer("echo", c.text), c.text);
    }
}

TEST_F(JniBridgeTest, MalformedUtf8ArrivesAsReplacementCharacter) {
    // The byte 0xFF never occurs in valid UTF-8. It alone becomes U+FFFD (65533), while "ok"
    // before it stays 111 107.
    EXPECT_EQ(Answer("codePoints", "ok\xff"), "111 107 65533");
}

TEST_F(JniBridgeTest, AKeptHandleServesAHundredCallsWithOneLookUp) {
    for (int i = 0; i < 100; ++i) Void("EventStatic", std::to_string(i));
    std::vector<Call> calls = Calls();
    ASSERT_EQ(calls.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(calls[i][2], std::to_string(i));
    // The one look-up is the fixture's own, made when plugin was initialised. The 100 calls add
    // none, nor do the 401 reads in Calls: one count and 100 times 4 parts.
    EXPECT_EQ(bridge.FindClassCount(), 1);
}

TEST_F(JniBridgeTest, AHandleOutlivesTheBridgeThatFoundIt) {
    NativeClassHandle kept;
    {
        // The inner scope destroys this bridge before the handle is used, so the handle itself has
        // to keep the class alive, and a different bridge has to accept it.
        JniBridge shortLived{kSdkClasses, kEngineClasses};
        kept = shortLived.FindClass(kSdkClass);
    }
    EXPECT_EQ(bridge.CallStaticString(kept, "AppCallIOSBackString", {"echo", "still here", "strNull"}), "still here");
}

TEST_F(JniBridgeTest, JavaExceptionsBecomeNativeErrorsWithKindMessageAndTrace) {
    // The expected trace text stops before the line number, so edits to the double's source do not
    // break it.
    EXPECT_THAT(ErrorOf([&] { Void("throw", "boom"); }),
                AllOf(HasSubstr("java.lang.RuntimeException: SDK refused boom"),
                      HasSubstr("at com.plovex.sdk.AppPlugin.AppCallIOS(AppPlugin.java:")));
    EXPECT_THAT(ErrorOf([&] { Answer("throw", "bang"); }),
                AllOf(HasSubstr("java.lang.RuntimeException: SDK refused bang"),
                      HasSubstr("at com.plovex.sdk.AppPlugin.AppCallIOSBackString(AppPlugin.java:")));
    // The exception was cleared: the bridge carries on.
    EXPECT_EQ(Answer("adsIncentivizedAdReady"), "1");
}

TEST_F(JniBridgeTest, MissingMethodsAndWrongArgumentCountsAreNativeErrors) {
    EXPECT_THAT(ErrorOf([&] { bridge.CallStaticVoid(plugin, "NoSuchFunc", {"a", "b", "c"}); }),
                AllOf(HasSubstr("java.lang.NoSuchMethodError"), HasSubstr("NoSuchFunc")));
    // A Java method is looked up by name and signature together, so two strings do not match a
    // method that takes three.
    EXPECT_THAT(ErrorOf([&] { bridge.CallStaticVoid(plugin, "AppCallIOS", {"Good", "strNull"}); }),
                HasSubstr("java.lang.NoSuchMethodError"));
    // Right name, wrong result type: AppCallIOS answers nothing.
    EXPECT_THAT(ErrorOf([&] { bridge.CallStaticString(plugin, "AppCallIOS", {"Good", "strNull", "strNull"}); }),
                HasSubstr("java.lang.NoSuchMethodError"));
    EXPECT_EQ(Answer("echo", "fine"), "fine");
}

TEST_F(JniBridgeTest, HandlesNotFromTheJavaBridgeAreRefused) {
    struct ForeignClass final : NativeClass {};
    // One handle is empty and the other is a real object of another NativeClass type, so a null
    // check alone would not pass.
    for (const NativeClassHandle& handle : {NativeClassHandle{}, NativeClassHandle{std::make_shared<ForeignClass>()}}) {
        EXPECT_THAT(ErrorOf([&] { bridge.CallStaticVoid(handle, "AppCallIOS", {"Good", "strNull", "strNull"}); }),
                    HasSubstr("not a class handle"));
    }
}

// Both bridges share the process's one VM, yet each sees only its own class path.
TEST_F(JniBridgeTest, AClassMissingFromTheClassPathIsANativeError) {
    // The engine classes are still given, because a bridge cannot be constructed without them.
    JniBridge withoutSdk{"", kEngineClasses};
    EXPECT_THAT(ErrorOf([&] { withoutSdk.FindClass(kSdkClass); }),
                AllOf(HasSubstr("java.lang.ClassNotFoundException: com.plovex.sdk.AppPlugin"), HasSubstr("\tat ")));
    EXPECT_THROW(withoutSdk.FindClass(kSdkClass), NativeError);  // no failure is remembered
    // Failed look-ups count as well: one inside ErrorOf and one in EXPECT_THROW.
    EXPECT_EQ(withoutSdk.FindClassCount(), 2);
    EXPECT_EQ(Answer("echo", "unaffected"), "unaffected");
}

TEST(JniBridgeStart, WithoutTheEngineClassesIsANativeError) {
    // The SDK path is good here, so the error names the engine's class, and it comes from the
    // constructor, before any FindClass.
    EXPECT_THAT(ErrorOf([] { JniBridge bridge(kSdkClasses, "/nonexistent/kelvorin-engine-classes"); }),
                HasSubstr("java.lang.ClassNotFoundException: org.kelvorin.engine.MessageBridge"));
}

TEST_F(JniBridgeTest, ASdkThreadMessageArrivesInTheQueue) {
    // The queue outlives a single test, so messages left by an earlier one would spoil the exact
    // match below.
    messages::Clear();
    Void("adsIncentivizedAd");
    Void("echoMessage", "最高Level：😀");
    AwaitReports();
    // Two SDK threads: their order is theirs to choose.
    EXPECT_THAT(QueuedMessages(),
                UnorderedElementsAre(std::array<std::string, 3>{"SdkHelper", "SDKCallApp", "adsIncentivizedAd|1"},
                                     std::array<std::string, 3>{"SdkHelper", "SDKCallApp", "最高Level：😀"}));
}

TEST_F(JniBridgeTest, CallsWorkFromThreadsTheVmHasNotSeen) {
    std::vector<std::string> answers(3);
    for (int i = 0; i < 3; ++i) {
        // A new std::thread is unknown to the VM until it is attached. Joining at once keeps the
        // calls one at a time, so this covers attaching, not concurrent use. The handle was found
        // on the test's thread, and JNI local references are valid only on their own thread, so it
        // cannot rest on one.
        std::thread([&, i] { answers[i] = Answer("echo", "thread " + std::to_string(i)); }).join();
    }
    EXPECT_THAT(answers, ElementsAre("thread 0", "thread 1", "thread 2"));
}

}  // namespace
}  // namespace kel
