// Waiting routines driven by the real frame loop.
#include "tests/core/CoreFixture.h"

namespace kel::testing {
namespace {

using ::testing::ElementsAre;
using RoutineTest = CoreTest;

// Writes "<label><n>" before each wait; a frame of NextFrame waits.
Routine Steps(Journal* j, std::string label, int waits) {
    // With 2 waits and the label "r" this writes r0 in the first step, r1 in the second and r-end
    // in the third. The label is taken by value because the coroutine outlives the call: a
    // reference to a temporary would dangle after the first wait.
    for (int i = 0; i < waits; ++i) {
        j->Add(label + std::to_string(i));
        co_await NextFrame();
    }
    j->Add(label + "-end");
}

// The noted frame number is the one in which the wait ended, which is what the clock tests
// compare. Any kind other than ScaledSeconds waits in real time.
Routine WaitThenNote(Journal* j, std::string label, WaitKind kind, double seconds) {
    if (kind == WaitKind::ScaledSeconds)
        co_await WaitSeconds(seconds);
    else
        co_await WaitSecondsRealtime(seconds);
    j->Add(label + "@" + std::to_string(Time::FrameCount()));
}

// StartRoutine runs the routine up to its first wait before it returns, so "r0" is there without a
// step. Later steps come between Update and LateUpdate of the owner's frame.
TEST_F(RoutineTest, FirstStepRunsInsideTheCallLaterStepsInTheRoutinePhase) {
    Probe* host = MakeProbe("Host");
    // Gets Start out of the way, so that the lines checked below hold just one plain frame.
    runner->Step();
    journal.Clear();
    RoutineId id = host->StartRoutine(Steps(&journal, "r", 2));
    EXPECT_THAT(journal.lines, ElementsAre("r0"));
    EXPECT_TRUE(host->IsRoutineRunning(id));

    runner->Step();
    EXPECT_THAT(journal.lines, ElementsAre("r0", "Host:Update", "r1", "Host:LateUpdate"));
    // The second wait ends here, the routine runs off its end, and its id no longer counts as
    // running.
    runner->Step();
    EXPECT_FALSE(host->IsRoutineRunning(id));
    EXPECT_EQ(journal.Count("r-end"), 1);
}

// Start comes before the routine phase of the same frame, yet a NextFrame wait begun there isn't
// ended by that phase: "r-end" appears one frame later, not right after "r0".
TEST_F(RoutineTest, NextFrameStartedInStartResumesOnTheFollowingFrame) {
    Probe* host = MakeProbe("Host");
    host->onStart = [](Probe& self) { self.StartRoutine(Steps(&self.journal(), "r", 1)); };
    journal.Clear();
    runner->Step();
    EXPECT_THAT(journal.lines, ElementsAre("Host:Start", "r0", "Host:Update", "Host:LateUpdate"));
    journal.Clear();
    runner->Step();
    EXPECT_THAT(journal.lines, ElementsAre("Host:Update", "r-end", "Host:LateUpdate"));
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores only.
struct WaitCase {
    const char* label;
    float timeScale;
    WaitKind kind;
    double seconds;
    int resumeFrame;  // -1: still waiting after 300 frames
};

class RoutineWaitTest : public CoreTest, public ::testing::WithParamInterface<WaitCase> {};

// Frames are 1/60 s; the routine starts before frame 1.
TEST_P(RoutineWaitTest, ResumesOnTheFrameItsClockReaches) {
    const WaitCase& c = GetParam();
    Probe* host = MakeProbe("Host");
    // Set before the routine starts, so the whole wait runs at this scale.
    Time::SetTimeScale(c.timeScale);
    host->StartRoutine(WaitThenNote(&journal, "done", c.kind, c.seconds));
    // 300 frames are 5 seconds, well past the longest wait in the table, so a wait still open then
    // is one whose clock stands still.
    runner->Step(300);
    auto done = journal.Starting("done@");
    if (c.resumeFrame < 0) {
        EXPECT_TRUE(done.empty());
    } else {
        EXPECT_THAT(done, ElementsAre("done@" + std::to_string(c.resumeFrame)));
    }
}

// At 60 frames a second, 0.5 s of scaled time takes 30 frames at scale 1 and 60 at scale 0.5, and
// never ends at scale 0. The real-time waits ignore the scale: 0.5 s is 30 frames and 1 s is 60. A
// wait of zero seconds still gives up the current step and resumes in frame 1.
INSTANTIATE_TEST_SUITE_P(
    Clocks, RoutineWaitTest,
    ::testing::Values(WaitCase{"ScaledAtOne", 1, WaitKind::ScaledSeconds, 0.5, 30},
                      WaitCase{"ScaledAtHalf", 0.5f, WaitKind::ScaledSeconds, 0.5, 60},
                      WaitCase{"ScaledStandsStillAtZero", 0, WaitKind::ScaledSeconds, 0.5, -1},
                      WaitCase{"RealtimeAtZero", 0, WaitKind::UnscaledSeconds, 0.5, 30},
                      WaitCase{"RealtimeAtHalf", 0.5f, WaitKind::UnscaledSeconds, 1.0, 60},
                      WaitCase{"ZeroSecondsIsNextFrame", 1, WaitKind::ScaledSeconds, 0, 1}),
    [](const auto& info) { return std::string(info.param.label); });

// Scaled time stands still for the first 60 frames, while the real-time wait of 0.25 s ends in
// frame 15. When the scale returns to 1 the scaled wait still has its full 15 frames to go, so it
// ends in frame 60 + 15 = 75.
TEST_F(RoutineTest, ScaledWaitResumesWhenTimeRunsAgain) {
    Probe* host = MakeProbe("Host");
    Time::SetTimeScale(0);
    host->StartRoutine(WaitThenNote(&journal, "scaled", WaitKind::ScaledSeconds, 0.25));
    host->StartRoutine(WaitThenNote(&journal, "real", WaitKind::UnscaledSeconds, 0.25));
    runner->Step(60);
    EXPECT_THAT(journal.Starting("real@"), ElementsAre("real@15"));
    EXPECT_TRUE(journal.Starting("scaled@").empty());
    Time::SetTimeScale(1);
    runner->Step(15);
    EXPECT_THAT(journal.Starting("scaled@"), ElementsAre("scaled@75"));
}

// Records the draw phase so end-of-frame order is visible.
struct DrawSpy : EngineSystem {
    explicit DrawSpy(Journal& j) : journal(j) {}
    void Draw() override { journal.Add("Draw"); }
    void FrameEnd() override { journal.Add("FrameEnd"); }
    // Held by reference while the engine owns the spy, so the journal has to outlive it.
    Journal& journal;
};

// The second wait is begun during an end-of-frame phase and must last until the next frame's one;
// were it ended by the same phase, a loop of such waits would never leave the frame.
Routine AtEndOfFrame(Journal* j) {
    co_await WaitEndOfFrame();
    j->Add("end-of-frame");
    co_await WaitEndOfFrame();
    j->Add("end-of-frame-2");
}

// Fixes the order of the end of a frame: LateUpdate, drawing, end-of-frame routines, destroys,
// FrameEnd. Routines may therefore still use objects whose destruction was asked for in this
// frame.
TEST_F(RoutineTest, WaitEndOfFrameRunsAfterDrawingBeforeDestroys) {
    engine->AddSystem(std::make_unique<DrawSpy>(journal));
    Probe* host = MakeProbe("Host");
    Probe* doomed = MakeProbe("Doomed");
    host->onUpdate = [&](Probe& self) {
        // Only the first frame acts: by the second one the doomed object is gone, and another
        // routine would spoil the count of "end-of-frame-2".
        if (Time::FrameCount() != 1) return;
        self.StartRoutine(AtEndOfFrame(&journal));
        Destroy(&doomed->Object());
    };
    journal.Clear();
    runner->Step();
    auto& l = journal.lines;
    // Gives a line's index in the journal, or the journal's size when it is missing, so a missing
    // line on the left of EXPECT_LT fails the check.
    auto at = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) - l.begin(); };
    EXPECT_LT(at("Host:LateUpdate"), at("Draw"));
    EXPECT_LT(at("Draw"), at("end-of-frame"));
    EXPECT_LT(at("end-of-frame"), at("Doomed:OnDestroy"));
    EXPECT_LT(at("Doomed:OnDestroy"), at("FrameEnd"));
    EXPECT_EQ(journal.Count("end-of-frame-2"), 0);
    runner->Step();
    EXPECT_EQ(journal.Count("end-of-frame-2"), 1);
}

// The shared pointer is a by-value parameter, so the coroutine itself keeps the operation alive
// while it waits.
Routine UntilDone(Journal* j, std::shared_ptr<const AsyncOperation> op) {
    co_await WaitUntilDone(op);
    j->Add("op-done@" + std::to_string(Time::FrameCount()));
}

// The operation is finished by hand between frames 5 and 6. Finishing it resumes nothing on the
// spot; the routine goes on in the next frame's step.
TEST_F(RoutineTest, WaitUntilDoneResumesAfterTheOperationFinishes) {
    Probe* host = MakeProbe("Host");
    auto op = std::make_shared<ManualOperation>();
    host->StartRoutine(UntilDone(&journal, op));
    runner->Step(5);
    EXPECT_TRUE(journal.Starting("op-done").empty());
    op->Finish();
    runner->Step();
    EXPECT_THAT(journal.Starting("op-done"), ElementsAre("op-done@6"));
}

// Awaiting a routine starts it at once, in the awaiter's own step, so "outer-begin" and "inner0"
// are written together.
Routine Outer(Journal* j, int innerWaits = 2) {
    j->Add("outer-begin");
    co_await Steps(j, "inner", innerWaits);
    j->Add("outer-after@" + std::to_string(Time::FrameCount()));
}

// One frame has passed before the start, so "inner1" falls in frame 2 and "inner-end" in frame 3.
// The outer routine goes on in that same frame 3; handing control back costs no extra frame.
TEST_F(RoutineTest, AwaitingANestedRoutineRunsItToItsEnd) {
    Probe* host = MakeProbe("Host");
    runner->Step();
    journal.Clear();
    host->StartRoutine(Outer(&journal));
    EXPECT_THAT(journal.lines, ElementsAre("outer-begin", "inner0"));
    runner->Step(3);
    EXPECT_THAT(journal.Starting("inner"), ElementsAre("inner0", "inner1", "inner-end"));
    EXPECT_THAT(journal.Starting("outer-after"), ElementsAre("outer-after@3")) << "resumes with its child's last step";
}

// With atOnce the exception is thrown in the first step, which means inside the StartRoutine call
// or the awaiter's co_await; otherwise it comes from a later step of the frame loop.
Routine Throwing(Journal* j, bool atOnce) {
    if (!atOnce) co_await NextFrame();
    j->Add("about-to-throw");
    throw std::runtime_error("boom");
}

Routine CatchingOuter(Journal* j, bool atOnce) {
    try {
        co_await Throwing(j, atOnce);
    } catch (const std::exception& ex) {
        j->Add(std::string("caught ") + ex.what());
    }
    // The wait stands after the handler because C++ allows no co_await inside a catch block. It
    // also shows that a routine which caught an exception can still wait and resume.
    co_await NextFrame();
    j->Add("outer-goes-on");
}

// Nothing catches here, so the child's exception leaves through the co_await and ends this routine
// too, before it can write "never".
Routine UncaughtOuter(Journal* j) {
    co_await Throwing(j, false);
    j->Add("never");
}

// Three routines fail: one inside StartRoutine, one in a later step and one through its awaited
// child. The nested failure is reported once, for the outermost routine, so there are 3 lines and
// not 4. The owner's Update still runs in all three frames.
TEST_F(RoutineTest, ExceptionIsAnErrorLineAndTheGameGoesOn) {
    Probe* host = MakeProbe("Host");
    host->StartRoutine(Throwing(&journal, true));
    host->StartRoutine(Throwing(&journal, false));
    host->StartRoutine(UncaughtOuter(&journal));
    runner->Step(3);
    EXPECT_EQ(log.Count(ErrorItem::RoutineFailed), 3);
    EXPECT_EQ(log.Count("Routine of 'Host' failed: boom"), 3);
    EXPECT_EQ(journal.Count("never"), 0);
    EXPECT_EQ(journal.Count("Host:Update"), 3);
}

// The exception of an awaited routine reaches its awaiter whether it is thrown
// in the first step or a later one.
class NestedThrowTest : public CoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NestedThrowTest, AwaiterCanCatchIt) {
    Probe* host = MakeProbe("Host");
    host->StartRoutine(CatchingOuter(&journal, GetParam()));
    runner->Step(3);
    EXPECT_EQ(journal.Count("caught boom"), 1);
    EXPECT_EQ(journal.Count("outer-goes-on"), 1);
    // An exception that an awaiter catches counts as handled and leaves no error line.
    EXPECT_TRUE(log.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(FirstOrLaterStep, NestedThrowTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "FirstStep" : "LaterStep"; });

// Deactivating stops the routine at once, not at the next step, and activating again doesn't bring
// it back. "r0" comes from the start, "r1" and "r2" from the two steps, and the five later frames
// add nothing.
TEST_F(RoutineTest, DeactivatingTheOwnersObjectStopsItsRoutines) {
    Probe* host = MakeProbe("Host");
    RoutineId id = host->StartRoutine(Steps(&journal, "r", 10));
    runner->Step(2);
    host->Object().SetActive(false);
    EXPECT_FALSE(host->IsRoutineRunning(id));
    host->Object().SetActive(true);
    runner->Step(5);
    EXPECT_THAT(journal.Starting("r"), ElementsAre("r0", "r1", "r2"));
}

// The child's own switch is untouched; it is enough that the object stops being active through its
// parent.
TEST_F(RoutineTest, DeactivatingAParentStopsTheChildsRoutines) {
    SceneObject* parent = CreateObject("Parent");
    Probe* child = MakeProbe("Child", parent);
    RoutineId id = child->StartRoutine(Steps(&journal, "r", 10));
    parent->SetActive(false);
    EXPECT_FALSE(child->IsRoutineRunning(id));
}

// Destroy takes effect at the end of the next step, so the routines get one more turn: r0 at the
// start, r1 in the first frame, r2 in the dying one. The nested routine is stopped along with its
// awaiter and shows the same three lines.
TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
    Probe* host = MakeProbe("Host");
    host->StartRoutine(Steps(&journal, "r", 10));
    host->StartRoutine(Outer(&journal, 10));
    runner->Step();
    Destroy(&host->Object());
    runner->Step(5);  // under the sanitizer: no step reaches the freed owner
    EXPECT_THAT(journal.Starting("r"), ElementsAre("r0", "r1", "r2")) << "steps until the end of the frame";
    EXPECT_THAT(journal.Starting("inner"), ElementsAre("inner0", "inner1", "inner2"));
}

// A refused start gives an id that isn't running, and one error naming the object. The routine
// isn't kept for later: activating the object doesn't make it go on to "r1".
TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefused) {
    Probe* host = MakeProbe("Host");
    host->Object().SetActive(false);
    RoutineId id = host->StartRoutine(Steps(&journal, "r", 3));
    EXPECT_FALSE(host->IsRoutineRunning(id));
    EXPECT_EQ(log.Count(ErrorItem::RoutineOfInactiveObject), 1);
    EXPECT_TRUE(log.Contains("Routine couldn't be started because the object 'Host' is inactive"));
    host->Object().SetActive(true);
    runner->Step(5);
    EXPECT_EQ(journal.Count("r1"), 0);
}

// Both routines have the same owner, so this shows that stopping goes by id. "a" keeps only the
// line from its start, while "b" goes on for both frames.
TEST_F(RoutineTest, StopRoutineStopsOnlyThatOne) {
    Probe* host = MakeProbe("Host");
    RoutineId a = host->StartRoutine(Steps(&journal, "a", 5));
    RoutineId b = host->StartRoutine(Steps(&journal, "b", 5));
    host->StopRoutine(a);
    runner->Step(2);
    EXPECT_FALSE(host->IsRoutineRunning(a));
    EXPECT_TRUE(host->IsRoutineRunning(b));
    EXPECT_THAT(journal.Starting("a"), ElementsAre("a0"));
    EXPECT_THAT(journal.Starting("b"), ElementsAre("b0", "b1", "b2"));
}

// A routine that switches its own object off keeps running to the end of the
// step (its frame must stay alive), then never resumes.
Routine HideSelf(Journal* j, SceneObject* self, std::string tail) {
    co_await NextFrame();
    self->SetActive(false);
    j->Add(tail);  // touches the frame after the stop request
    co_await NextFrame();
    j->Add("resumed-after-hiding");
}

// The same self-stop, but asked for while the end-of-frame waits are being resumed, which is
// another place where the running routine must not be freed under its own feet.
Routine HideSelfAtEndOfFrame(Journal* j, SceneObject* self) {
    co_await WaitEndOfFrame();
    self->SetActive(false);
    j->Add("hidden-at-end-of-frame");
    co_await NextFrame();
    j->Add("resumed-after-hiding");
}

// Here the inner routine runs when the stop comes, so the waiting outer one has to stay alive
// until that step is over and must not resume afterwards.
Routine OuterOfHider(Journal* j, SceneObject* self) {
    co_await HideSelf(j, self, "inner-hid");
    j->Add("outer-resumed");
}

// Each of the three objects switches itself off in a different way: from a plain step, at the end
// of a frame and from a nested routine. Each step must finish its line, and four frames leave time
// for a wrong resume to show.
TEST_F(RoutineTest, RoutineDeactivatingItsOwnObjectFinishesItsStepSafely) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    Probe* c = MakeProbe("C");
    a->StartRoutine(HideSelf(&journal, &a->Object(), "a-hid"));
    b->StartRoutine(HideSelfAtEndOfFrame(&journal, &b->Object()));
    c->StartRoutine(OuterOfHider(&journal, &c->Object()));
    runner->Step(4);
    EXPECT_EQ(journal.Count("a-hid"), 1);
    EXPECT_EQ(journal.Count("hidden-at-end-of-frame"), 1);
    EXPECT_EQ(journal.Count("inner-hid"), 1);
    EXPECT_EQ(journal.Count("resumed-after-hiding"), 0);
    EXPECT_EQ(journal.Count("outer-resumed"), 0);
    EXPECT_EQ(journal.Count("A:OnDisable"), 1);
}

// Destroy only asks, so the routine goes on in the same step and even gets the end of that frame.
// The wait for the following frame is the one that never ends.
Routine DestroySelf(Journal* j, SceneObject* self) {
    co_await NextFrame();
    Destroy(self);
    j->Add("asked");
    co_await WaitEndOfFrame();
    j->Add("end-of-dying-frame");  // destroys come after end-of-frame routines
    co_await NextFrame();
    j->Add("resumed-after-death");
}

TEST_F(RoutineTest, RoutineDestroyingItsOwnObjectEndsWithIt) {
    Probe* host = MakeProbe("Host");
    host->StartRoutine(DestroySelf(&journal, &host->Object()));
    // The first frame holds everything that should happen; the other three would show a resume
    // after the object's death.
    runner->Step(4);
    EXPECT_EQ(journal.Count("asked"), 1);
    EXPECT_EQ(journal.Count("end-of-dying-frame"), 1);
    EXPECT_EQ(journal.Count("resumed-after-death"), 0);
    EXPECT_EQ(journal.Count("Host:OnDestroy"), 1);
}

}  // namespace
}  // namespace kel::testing
