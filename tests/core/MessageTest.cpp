// Messages from other threads, delivered on the frame loop.
#include <functional>
#include <thread>

#include "tests/core/CoreFixture.h"

namespace kel::testing {
namespace {

using ::testing::ElementsAre;
using MessageTest = CoreTest;

// The bridge object the SDK addresses by name.
class Receiver : public Behaviour {
public:
    // Written only while messages are delivered, so the tests read it between steps without a
    // lock.
    std::vector<std::string> got;
    // Holds the thread of the latest delivery, overwritten by each one.
    std::thread::id thread;

    // Both handlers are registered on creation, so adding the component is enough for a test to
    // send to it by object and method name.
    void OnCreate() override {
        RegisterMessage("SDKCallApp", [this](const std::string& text) {
            got.push_back(text);
            thread = std::this_thread::get_id();
        });
        // Throws on purpose, so that a test can see a failing handler reported with its exception
        // text while the messages behind it still arrive.
        RegisterMessage("Fails", [](const std::string&) { throw std::runtime_error("bad text"); });
    }
};

// The three texts are sent by a second thread that has ended before the first step, so the check
// that nothing has arrived yet shows that sending only queues and that the handler runs inside
// Step.
TEST_F(MessageTest, SentFromAnotherThreadArrivesNextFrameInOrderOnTheFrameThread) {
    Receiver* r = CreateObject("SdkHelper")->AddComponent<Receiver>();
    std::thread sdk([] {
        for (const char* text : {"1", "2", "3"}) SendMessage("SdkHelper", "SDKCallApp", text);
    });
    // Joining first means that all three are waiting when Step runs; without it the step could
    // take just some of them.
    sdk.join();
    EXPECT_TRUE(r->got.empty()) << "nothing before the frame loop runs";
    runner->Step();
    EXPECT_THAT(r->got, ElementsAre("1", "2", "3"));
    // The test itself calls Step, so its own thread is the frame thread here.
    EXPECT_EQ(r->thread, std::this_thread::get_id());
    runner->Step();
    EXPECT_EQ(r->got.size(), 3u) << "each message once";
}

// Order is promised per sender, not between senders. Four threads send 200 texts each, 800 in all,
// which stays under the 1024 that may wait, and each text is unique ("2:17"), so none is dropped
// or merged with an equal one.
TEST_F(MessageTest, ManySendersKeepEachOnesOrder) {
    Receiver* r = CreateObject("SdkHelper")->AddComponent<Receiver>();
    constexpr int kPerThread = 200;
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i)
                SendMessage("SdkHelper", "SDKCallApp", std::to_string(t) + ":" + std::to_string(i));
        });
    for (auto& s : senders) s.join();
    runner->Step();
    // Stops the test on a wrong count, as the loop below is about the order only.
    ASSERT_EQ(r->got.size(), 4u * kPerThread);
    int next[4] = {0, 0, 0, 0};
    for (const std::string& m : r->got) {
        // The sender is read from one digit and the number starts after the colon: "3:17" gives
        // sender 3 and "17". This holds for at most ten senders.
        int t = m[0] - '0';
        EXPECT_EQ(m.substr(2), std::to_string(next[t]++));
    }
}

// What a handler sends joins the next frame's messages, so a handler that keeps answering itself
// can't hold one frame forever. "Echo" runs in the first step, and its "again" arrives in the
// second.
TEST_F(MessageTest, MessageSentWhileDeliveringWaitsForTheNextFrame) {
    Receiver* r = CreateObject("SdkHelper")->AddComponent<Receiver>();
    r->RegisterMessage("Echo", [](const std::string& text) { SendMessage("SdkHelper", "SDKCallApp", text); });
    SendMessage("SdkHelper", "Echo", "again");
    runner->Step();
    EXPECT_TRUE(r->got.empty());
    runner->Step();
    EXPECT_THAT(r->got, ElementsAre("again"));
}

TEST_F(MessageTest, FaultsAreErrorLinesAndLaterMessagesStillArrive) {
    Receiver* r = CreateObject("SdkHelper")->AddComponent<Receiver>();
    // Its handlers are registered before it is switched off, so it is the inactive object that
    // makes the message fail, and with the same error item as a name that doesn't exist.
    CreateObject("Hidden")->AddComponent<Receiver>()->Object().SetActive(false);
    SendMessage("Nobody", "SDKCallApp", "x");
    SendMessage("SdkHelper", "NoSuchMethod", "x");
    SendMessage("SdkHelper", "Fails", "x");
    SendMessage("Hidden", "SDKCallApp", "x");
    // Sent last, behind four faults, to show that none of them ends the delivery.
    SendMessage("SdkHelper", "SDKCallApp", "after");
    EXPECT_NO_THROW(runner->Step());
    EXPECT_THAT(log.ErrorItems(), ElementsAre(ErrorItem::MessageNoObject, ErrorItem::MessageNoReceiver,
                                              ErrorItem::CallFailed, ErrorItem::MessageNoObject));
    EXPECT_THAT(log.Errors(), ElementsAre("SendMessage SDKCallApp: no active object named 'Nobody'",
                                          "SendMessage NoSuchMethod has no receiver on 'SdkHelper'",
                                          "SendMessage SdkHelper.Fails failed: bad text",
                                          "SendMessage SDKCallApp: no active object named 'Hidden'"));
    EXPECT_THAT(r->got, ElementsAre("after"));
}

// A sender may flood the queue between two frames (an SDK sending one result
// without end): equal messages wait as one, delivered where the first stood
// with one line saying how many came, and different ones wait up to the bound.
TEST_F(MessageTest, AFloodWaitsBounded) {
    Receiver* r = CreateObject("SdkHelper")->AddComponent<Receiver>();
    // Each case sends within one frame gap, then compares the delivered texts and the error lines
    // exactly, order included.
    struct Case {
        const char* what;
        std::function<void()> send;
        std::vector<std::string> got;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"one message 200000 times",
         [] {
             SendMessage("SdkHelper", "SDKCallApp", "first");
             // The flood sits between two different texts, so the result shows that the merged
             // message keeps its place: after "first" and before "last". Those two came once and
             // get no line.
             for (int i = 0; i < 200000; ++i) SendMessage("SdkHelper", "SDKCallApp", "adsBannerHide");
             SendMessage("SdkHelper", "SDKCallApp", "last");
         },
         {"first", "adsBannerHide", "last"},
         {"SendMessage SDKCallApp to 'SdkHelper': the same message came 200000 times before a frame took it; "
          "handled once"}},
        {"two taking turns",
         [] {
             // Equal messages merge even when they aren't neighbours: even numbers send "a" and
             // odd ones "b", so each comes 150000 times and "a", which stood first, is delivered
             // first.
             for (int i = 0; i < 300000; ++i) SendMessage("SdkHelper", "SDKCallApp", i % 2 ? "b" : "a");
         },
         {"a", "b"},
         {"SendMessage SDKCallApp to 'SdkHelper': the same message came 150000 times before a frame took it; "
          "handled once",
          "SendMessage SDKCallApp to 'SdkHelper': the same message came 150000 times before a frame took it; "
          "handled once"}},
        {"one text in other methods", [] {
             // The method is part of what makes messages equal. The third send joins the first,
             // giving a count of 2, and "x" to Echo stays a message of its own.
             SendMessage("SdkHelper", "SDKCallApp", "x");
             SendMessage("SdkHelper", "Echo", "x");
             SendMessage("SdkHelper", "SDKCallApp", "x");
         },
         {"x", "echo x"},
         {"SendMessage SDKCallApp to 'SdkHelper': the same message came 2 times before a frame took it; handled once"}},
    };
    r->RegisterMessage("Echo", [r](const std::string& text) { r->got.push_back("echo " + text); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r->got.clear();
        // The log is cleared along with the received texts, since each case compares the whole
        // list of errors.
        log.Clear();
        c.send();
        runner->Step();
        EXPECT_EQ(r->got, c.got);
        EXPECT_EQ(log.Errors(), c.errors);
        runner->Step();
        EXPECT_EQ(r->got, c.got) << "nothing more the next frame";
    }

    // Different messages past the bound are dropped and counted; the next frame takes new ones.
    r->got.clear();
    log.Clear();
    // All texts differ, so nothing merges: of 1524 sent, "0" to "1023" wait and the last 500 are
    // dropped, reported in a single line.
    const int sent = static_cast<int>(messages::kMaxWaiting) + 500;
    for (int i = 0; i < sent; ++i) SendMessage("SdkHelper", "SDKCallApp", std::to_string(i));
    runner->Step();
    ASSERT_EQ(r->got.size(), messages::kMaxWaiting);
    EXPECT_EQ(r->got.back(), std::to_string(messages::kMaxWaiting - 1)) << "the first ones wait, in order";
    // The bound is spelled out in this text, so a change of kMaxWaiting must be made here too.
    EXPECT_THAT(log.Errors(), ElementsAre("SendMessage: 500 messages dropped, as 1024 different ones were already waiting"));
    SendMessage("SdkHelper", "SDKCallApp", "later");
    runner->Step();
    EXPECT_EQ(r->got.back(), "later");
    // The log wasn't cleared after the flood, so a size of 1 means that the drop isn't reported
    // again.
    EXPECT_EQ(log.Errors().size(), 1u);
}

// The receiver is looked up by name among kept-alive objects as well, so a bridge object survives
// the scene it was made in.
TEST_F(MessageTest, ReachesAKeepAliveObjectAfterASceneChange) {
    auto tower = RegisterScene("tower", [](Scene& s) { s.CreateObject("Tower"); });
    Receiver* r = CreateObject("SdkHelper")->AddComponent<Receiver>();
    KeepAlive(&r->Object());
    LoadScene(tower);
    // The load takes effect at the end of this step; the message is sent after it, when the old
    // scene is gone.
    runner->Step();
    SendMessage("SdkHelper", "SDKCallApp", "1");
    runner->Step();
    EXPECT_THAT(r->got, ElementsAre("1"));
}

}  // namespace
}  // namespace kel::testing
