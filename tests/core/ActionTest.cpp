// Action<Args...>: ordered handlers tied to owners, changed while invoking.
#include <memory>

#include "tests/core/CoreFixture.h"

namespace kel::testing {
namespace {

using ::testing::ElementsAre;

struct Owner : ActionOwner {};

TEST(ActionTest, InvokesInOrderOfAddingWithTheArguments) {
    Action<int, const std::string&> action;
    Owner a, b;
    std::vector<std::string> calls;
    action.Add(&a, [&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    action.Add(&b, [&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    action.Add(&a, [&](int n, const std::string& s) { calls.push_back("a2" + std::to_string(n) + s); }, 1);
    action.Invoke(3, "x");
    EXPECT_THAT(calls, ElementsAre("a3x", "b3x", "a23x"));
}

TEST(ActionTest, RemoveTakesTheOwnersMostRecentHandlerWithThatKey) {
    Action<> action;
    Owner a, b;
    std::vector<std::string> calls;
    action.Add(&a, [&] { calls.push_back("a-first"); });
    action.Add(&b, [&] { calls.push_back("b"); });
    action.Add(&a, [&] { calls.push_back("a-second"); });
    action.Add(&a, [&] { calls.push_back("a-keyed"); }, 5);

    action.Remove(&a);
    action.Invoke();
    EXPECT_THAT(calls, ElementsAre("a-first", "b", "a-keyed"));

    calls.clear();
    action.Remove(&a, 5);
    action.Remove(&a, 9);  // nothing under that key: no change
    action.Invoke();
    EXPECT_THAT(calls, ElementsAre("a-first", "b"));
    EXPECT_TRUE(action.Contains(&a));

    action.Remove(&a);
    action.Remove(&a);  // one too many: no change
    EXPECT_FALSE(action.Contains(&a));
    EXPECT_EQ(action.Count(), 1u);
}

// A result handler that is done unsubscribes a later one (or all of it):
// the call still reaches every handler the list held when it began.
TEST(ActionTest, HandlerRemovedDuringInvokeIsStillCalledThisTime) {
    for (bool removeAll : {false, true}) {
        Action<> action;
        Owner a, b, c;
        std::vector<std::string> calls;
        action.Add(&a, [&] {
            calls.push_back("a");
            if (removeAll) action.RemoveAll(&b);
            else action.Remove(&b);
        });
        action.Add(&b, [&] { calls.push_back("b"); });
        action.Add(&c, [&] { calls.push_back("c"); });
        action.Invoke();
        EXPECT_THAT(calls, ElementsAre("a", "b", "c")) << "removeAll " << removeAll;
        calls.clear();
        action.Invoke();
        EXPECT_THAT(calls, ElementsAre("a", "c")) << "removeAll " << removeAll;
    }
}

// Unsubscribing from inside one's own handler: the running closure (and what
// it captured) must outlive its removal.
TEST(ActionTest, HandlerRemovingItselfFinishesAndIsGone) {
    Action<> action;
    Owner a, b;
    std::vector<std::string> calls;
    action.Add(&a, [&, label = std::string("a-with-a-capture-long-enough-to-live-on-the-heap")] {
        action.Remove(&a);
        calls.push_back(label);
    });
    action.Add(&b, [&] { calls.push_back("b"); });
    action.Invoke();
    action.Invoke();
    EXPECT_THAT(calls, ElementsAre("a-with-a-capture-long-enough-to-live-on-the-heap", "b", "b"));
}

TEST(ActionTest, HandlerAddedDuringInvokeWaitsForTheNextOne) {
    Action<> action;
    Owner a, b;
    std::vector<std::string> calls;
    action.Add(&a, [&] {
        calls.push_back("a");
        action.Add(&b, [&] { calls.push_back("b"); });
    });
    action.Invoke();
    EXPECT_THAT(calls, ElementsAre("a"));
    action.Invoke();
    EXPECT_THAT(calls, ElementsAre("a", "a", "b"));
}

// A handler that changes the list and raises the same action again: the
// inner call walks the list as it is now, and the outer one goes on through
// the list it began with.
TEST(ActionTest, InvokeFromInsideAHandlerLeavesTheOuterWalkWhole) {
    Action<int> action;
    Owner a, b, c, d;
    std::vector<std::string> calls;
    action.Add(&a, [&](int depth) {
        calls.push_back("a" + std::to_string(depth));
        if (depth > 0) return;
        action.RemoveAll(&c);
        action.Add(&d, [&](int n) { calls.push_back("d" + std::to_string(n)); });
        action.Invoke(1);
    });
    action.Add(&b, [&](int depth) { calls.push_back("b" + std::to_string(depth)); });
    action.Add(&c, [&](int depth) { calls.push_back("c" + std::to_string(depth)); });
    action.Invoke(0);
    EXPECT_THAT(calls, ElementsAre("a0", "a1", "b1", "d1", "b0", "c0"));
}

TEST(ActionTest, OwnerDyingDuringInvokeIsNotCalled) {
    Action<> action;
    Owner a;
    auto doomed = std::make_unique<Owner>();
    std::vector<std::string> calls;
    action.Add(&a, [&] {
        calls.push_back("a");
        doomed.reset();
    });
    action.Add(doomed.get(), [&] { calls.push_back("doomed"); });
    action.Invoke();
    EXPECT_THAT(calls, ElementsAre("a"));
    EXPECT_EQ(action.Count(), 1u);
}

TEST(ActionTest, ActionDyingBeforeItsOwnersIsForgotten) {
    Owner a;
    {
        Action<> shortLived;
        shortLived.Add(&a, [] {});
    }
    a.LeaveAllActions();  // under the sanitizer: no touch of the dead action
    SUCCEED();
}

// A handler taken out while a walk holds it, and another added in its place:
// the walk still calls the one it began with (or skips it, its owner dead),
// never the newcomer, which the next walk calls.
TEST(ActionTest, HandlerTakenOutDuringInvokeIsNotReusedForOneAddedThen) {
    enum class Out { Remove, RemoveAll, OwnerDies };
    struct Case {
        Out out;
        const char* name;
        std::vector<std::string> first;
    };
    for (const Case& c : {Case{Out::Remove, "remove", {"a", "b"}}, Case{Out::RemoveAll, "remove all", {"a", "b"}},
                          Case{Out::OwnerDies, "owner dies", {"a"}}}) {
        SCOPED_TRACE(c.name);
        Action<> action;
        Owner a, late;
        auto b = std::make_unique<Owner>();
        std::vector<std::string> calls;
        action.Add(&a, [&] {
            calls.push_back("a");
            if (c.out == Out::Remove) action.Remove(b.get());
            if (c.out == Out::RemoveAll) action.RemoveAll(b.get());
            if (c.out == Out::OwnerDies) b.reset();
            action.Add(&late, [&] { calls.push_back("late"); });
        });
        action.Add(b.get(), [&] { calls.push_back("b"); });
        action.Invoke();
        EXPECT_EQ(calls, c.first);
        calls.clear();
        action.Remove(&a);
        action.Invoke();
        EXPECT_THAT(calls, ElementsAre("late"));
    }
}

// Handlers taken out serve again for those added later: a newcomer inherits
// nothing from one that left or whose owner died (its key, its death).
TEST(ActionTest, HandlersAddedAfterOthersWentAreCalledAsNew) {
    Action<> action;
    Owner a;
    std::vector<std::string> calls;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto doomed = std::make_unique<Owner>();
        action.Add(doomed.get(), [&] { calls.push_back("doomed"); });
        action.Add(&a, [&] { calls.push_back("a"); });
        doomed.reset();
        action.Remove(&a);
        action.Add(&a, [&] { calls.push_back("a, key 1"); }, 1);
        action.Add(&a, [&] { calls.push_back("a, key 2"); }, 2);
        action.Invoke();
        EXPECT_THAT(calls, ElementsAre("a, key 1", "a, key 2"));
        EXPECT_FALSE(action.Contains(&a, 0));
        calls.clear();
        action.RemoveAll(&a);
        EXPECT_TRUE(action.Empty());
    }
}

using ActionInEngineTest = CoreTest;

// The game's drag action: a ring's handler that destroys its own ring.
TEST_F(ActionInEngineTest, HandlerDestroyingItsOwnObjectRunsToTheEndOfTheFrame) {
    static Action<> move;  // lives across scenes, like a static action
    Probe* ring = MakeProbe("Ring");
    Probe* after = MakeProbe("After");
    int ringCalls = 0, afterCalls = 0;
    move.Add(ring, [&] {
        ++ringCalls;
        Destroy(&ring->Object());
    });
    move.Add(after, [&] { ++afterCalls; });
    Probe* dragger = MakeProbe("Dragger");
    dragger->onUpdate = [](Probe&) {
        move.Invoke();
        move.Invoke();  // the ring is still here until the end of the frame
    };
    runner->Step(2);
    EXPECT_EQ(ringCalls, 2);
    EXPECT_EQ(afterCalls, 4);
    EXPECT_FALSE(move.Contains(ring));
    move.RemoveAll(after);
    move.RemoveAll(dragger);
    EXPECT_TRUE(move.Empty());
}

}  // namespace
}  // namespace kel::testing
