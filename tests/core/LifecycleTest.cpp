// The order of lifecycle hooks as a game relies on it.
#include "tests/core/CoreFixture.h"

namespace kel::testing {
namespace {

using ::testing::ElementsAre;
using LifecycleTest = CoreTest;

TEST_F(LifecycleTest, FirstFramesRunHooksInDocumentedOrder) {
    auto name = RegisterScene("tree", [this](Scene& s) {
        SceneObject* a = s.CreateObject("A");
        a->AddComponent<Probe>(journal);
        a->CreateChild("B")->AddComponent<Probe>(journal);
    });
    engine->LoadSceneNow(name);
    // The load wakes the whole tree before it returns, without a frame. No Start line appears yet,
    // because Start belongs to the first Step.
    EXPECT_THAT(journal.lines, ElementsAre("A:OnCreate", "B:OnCreate", "A:OnEnable", "B:OnEnable"));

    journal.Clear();
    runner->Step();
    EXPECT_THAT(journal.lines,
                ElementsAre("A:Start", "B:Start", "A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"));

    journal.Clear();
    runner->Step();
    EXPECT_THAT(journal.lines, ElementsAre("A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"));
}

// A scene's roots are one build: nobody is enabled before everybody exists,
// so an OnEnable may look up any object of the scene.
// Runs in LateUpdate only: its empty Update is found on the first frame.
struct LateOnly final : Behaviour {
    // Holds the journal by reference, so the journal must outlive the component. The fixture sees
    // to that by stopping the engine in its destructor body, before its members go.
    explicit LateOnly(Journal& j) : journal(j) {}
    void LateUpdate() override { journal.Add(Object().name + ":LateUpdate"); }
    Journal& journal;
};

// A hook found empty on one copy of a type is left for all its copies, those
// asleep and those made later too; its other hooks, and other types', run on.
TEST_F(LifecycleTest, AHookFoundEmptyOnOneCopyOfATypeIsLeftForEveryCopy) {
    CreateObject("First")->AddComponent<LateOnly>(journal);
    SceneObject* asleep = CreateObject("Asleep");
    asleep->AddComponent<LateOnly>(journal);
    asleep->SetActive(false);
    MakeProbe("Probe");
    // The first frame learns that this type's Update is empty and the second runs with that known.
    // "Asleep" is inactive through both, so none of its own hooks are tried meanwhile.
    runner->Step(2);
    asleep->SetActive(true);
    CreateObject("Later")->AddComponent<LateOnly>(journal);
    runner->Step();  // the later one's first run
    journal.Clear();
    runner->Step();
    // Only the probe logs an Update, while all four objects log a LateUpdate. "Asleep" runs
    // between "First" and "Probe", where it was created, although it was switched on long after
    // both; "Later" comes last.
    EXPECT_THAT(journal.lines, ElementsAre("Probe:Update", "First:LateUpdate", "Asleep:LateUpdate",
                                           "Probe:LateUpdate", "Later:LateUpdate"));
}

TEST_F(LifecycleTest, EveryOnCreateOfOneBuildPrecedesItsOnEnables) {
    auto name = RegisterScene("roots", [this](Scene& s) {
        s.CreateObject("R1")->AddComponent<Probe>(journal);
        s.CreateObject("R2")->AddComponent<Probe>(journal);
        // R3 itself has no behaviour, so only its child logs. C3:OnCreate coming before
        // R1:OnEnable shows that the create pass covers descendants of every root, not just the
        // roots.
        s.CreateObject("R3")->CreateChild("C3")->AddComponent<Probe>(journal);
    });
    engine->LoadSceneNow(name);
    EXPECT_THAT(journal.lines, ElementsAre("R1:OnCreate", "R2:OnCreate", "C3:OnCreate", "R1:OnEnable", "R2:OnEnable",
                                           "C3:OnEnable"));
}

TEST_F(LifecycleTest, EveryOnCreateOfOneInstantiatePrecedesItsOnEnables) {
    auto templ = MakeTemplate("Ring", [this](SceneObject& root) {
        root.AddComponent<Probe>(journal);
        root.CreateChild("Piece0")->AddComponent<Probe>(journal);
        root.CreateChild("Piece1")->AddComponent<Probe>(journal);
    });
    // Both passes finish inside this call, with no Step. Each pass goes root first, then the
    // children in the order they were made.
    Instantiate(templ);
    EXPECT_THAT(journal.lines, ElementsAre("Ring:OnCreate", "Piece0:OnCreate", "Piece1:OnCreate", "Ring:OnEnable",
                                           "Piece0:OnEnable", "Piece1:OnEnable"));
}

TEST_F(LifecycleTest, EnableAndDisableFollowActiveInHierarchy) {
    Probe* parent = MakeProbe("P");
    Probe* child = MakeProbe("C", &parent->Object());
    runner->Step();
    journal.Clear();

    parent->Object().SetActive(false);
    EXPECT_THAT(journal.lines, ElementsAre("P:OnDisable", "C:OnDisable"));
    // The child's own flag was never touched; it is disabled only because its parent is inactive.
    EXPECT_FALSE(child->IsEnabled());

    journal.Clear();
    // From here the child is held off by two causes, its own flag and its parent. Switching the
    // parent on removes just one, so the child gets its OnEnable only when its own flag is set
    // again.
    child->Object().SetActive(false);  // already inactive in the hierarchy: no hook
    parent->Object().SetActive(true);  // the child stays inactive by its own flag
    EXPECT_THAT(journal.lines, ElementsAre("P:OnEnable"));

    journal.Clear();
    child->Object().SetActive(true);
    EXPECT_THAT(journal.lines, ElementsAre("C:OnEnable"));

    journal.Clear();
    parent->Object().SetActive(true);  // no change, no hook
    runner->Step();
    EXPECT_THAT(journal.lines, ElementsAre("P:Update", "C:Update", "P:LateUpdate", "C:LateUpdate"));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDisables) {
    SceneObject* hidden = CreateObject("Hidden");
    hidden->SetActive(false);
    Probe* p = MakeProbe("Moved");
    journal.Clear();

    // The object's own active flag stays set; only the state it inherits changes. The hooks run
    // inside SetParent, so the journal can be read without a Step, and a move back to the root
    // enables it again.
    p->Object().SetParent(hidden);
    EXPECT_THAT(journal.lines, ElementsAre("Moved:OnDisable"));
    p->Object().SetParent(nullptr);
    EXPECT_THAT(journal.lines, ElementsAre("Moved:OnDisable", "Moved:OnEnable"));
}

TEST_F(LifecycleTest, InactiveObjectStartsOnlyOnceActive) {
    auto name = RegisterScene("hidden", [this](Scene& s) {
        SceneObject* o = s.CreateObject("H");
        // Switched off before the probe is added and before the scene wakes. OnCreate runs
        // regardless of the active state, while OnEnable and Start wait for the object to become
        // active.
        o->SetActive(false);
        o->AddComponent<Probe>(journal);
    });
    engine->LoadSceneNow(name);
    runner->Step(3);
    EXPECT_THAT(journal.lines, ElementsAre("H:OnCreate"));

    SceneObject* h = engine->ActiveScene()->FindRoot("H");
    h->SetActive(true);
    runner->Step();
    EXPECT_THAT(journal.lines, ElementsAre("H:OnCreate", "H:OnEnable", "H:Start", "H:Update", "H:LateUpdate"));

    // Start runs once, however often the object is switched off and on.
    h->SetActive(false);
    h->SetActive(true);
    runner->Step();
    // The journal is not cleared in this test, so the count covers the object's whole life: the
    // one Start from its first active frame and none from the second enabling.
    EXPECT_EQ(journal.Count("H:Start"), 1);
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeIsCreatedAtOnceAndStartsNextFrame) {
    SceneObject* target = CreateObject("Target");
    Probe* host = MakeProbe("Host");
    Probe* added = nullptr;
    host->onUpdate = [&](Probe&) {
        // The host updates in each frame, so without this check the second Step would add another
        // probe and its lines would break the expected list.
        if (!added) added = target->AddComponent<Probe>(journal);
    };
    journal.Clear();
    runner->Step();
    ASSERT_NE(added, nullptr);
    // The probe is created and enabled in the middle of the Update pass, after this frame's starts
    // are done. It therefore gets neither Update nor LateUpdate until it has started in the next
    // frame.
    EXPECT_THAT(journal.lines,
                ElementsAre("Host:Start", "Host:Update", "Target:OnCreate", "Target:OnEnable", "Host:LateUpdate"));

    journal.Clear();
    runner->Step();
    // Target was created before Host, yet its probe runs second, because the probe itself was
    // added later.
    EXPECT_THAT(journal.lines,
                ElementsAre("Target:Start", "Host:Update", "Target:Update", "Host:LateUpdate", "Target:LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedToInactiveLiveObjectOnlyCreated) {
    SceneObject* o = CreateObject("Off");
    o->SetActive(false);
    // On a live object OnCreate runs within this call. Being inactive holds back OnEnable and
    // Start, so two frames add nothing to the journal.
    Probe* p = o->AddComponent<Probe>(journal);
    runner->Step(2);
    EXPECT_THAT(journal.lines, ElementsAre("Off:OnCreate"));
    EXPECT_FALSE(p->HasStarted());
}

TEST_F(LifecycleTest, ObjectsCreatedDuringStartStartInTheSameFrame) {
    auto spawned = MakeTemplate("Spawned", [this](SceneObject& root) {
        Probe* p = root.AddComponent<Probe>(journal);
        // A second generation, created from the first one's Start.
        p->onStart = [this](Probe&) { MakeProbe("Grandchild"); };
    });
    Probe* spawner = MakeProbe("Spawner");
    spawner->onStart = [&](Probe&) { Instantiate(spawned); };
    journal.Clear();

    runner->Step();
    // The start pass goes on until no new behaviour is waiting: Spawner's Start makes Spawned,
    // whose Start makes Grandchild. All three have started before the first Update, so each also
    // gets a full set of updates in this frame.
    EXPECT_THAT(journal.lines,
                ElementsAre("Spawner:Start", "Spawned:OnCreate", "Spawned:OnEnable", "Spawned:Start",
                            "Grandchild:OnCreate", "Grandchild:OnEnable", "Grandchild:Start", "Spawner:Update",
                            "Spawned:Update", "Grandchild:Update", "Spawner:LateUpdate", "Spawned:LateUpdate",
                            "Grandchild:LateUpdate"));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    Probe* spawner = MakeProbe("Spawner");
    spawner->onUpdate = [&](Probe&) {
        // The count is 1 during the first Step. The hook runs again in the second, where the check
        // keeps it from making another "Late".
        if (Time::FrameCount() == 1) MakeProbe("Late");
    };
    runner->Step();
    EXPECT_TRUE(journal.Starting("Late:Start").empty());
    EXPECT_TRUE(journal.Starting("Late:Update").empty());
    journal.Clear();
    runner->Step();
    EXPECT_THAT(journal.lines, ElementsAre("Late:Start", "Spawner:Update", "Late:Update", "Spawner:LateUpdate",
                                           "Late:LateUpdate"));
}

// An Update that hides or shows a later behaviour decides whether that one
// runs in the same frame; one shown again takes its old place in the order.
TEST_F(LifecycleTest, HidingOrShowingDuringUpdateCountsForTheRestOfTheFrame) {
    Probe* first = MakeProbe("First");
    Probe* hidden = MakeProbe("Hidden");
    Probe* shown = MakeProbe("Shown");
    runner->Step();
    // Done before the journal is cleared, so this OnDisable is not in the expected lines. "Shown"
    // has already started in the Step above, which is why no Start appears when it comes back.
    shown->Object().SetActive(false);
    first->onUpdate = [&](Probe&) {
        // "First" runs ahead of both others, so neither has had its Update yet. Hidden loses its
        // Update and LateUpdate for this frame, and Shown gains both.
        hidden->Object().SetActive(false);
        shown->Object().SetActive(true);
    };
    journal.Clear();
    runner->Step();
    EXPECT_THAT(journal.lines, ElementsAre("First:Update", "Hidden:OnDisable", "Shown:OnEnable", "Shown:Update",
                                           "First:LateUpdate", "Shown:LateUpdate"));
    // Replaces the earlier action; otherwise "Hidden" would be switched off again in this frame.
    first->onUpdate = [&](Probe&) { hidden->Object().SetActive(true); };
    journal.Clear();
    runner->Step();
    EXPECT_THAT(journal.lines, ElementsAre("First:Update", "Hidden:OnEnable", "Hidden:Update", "Shown:Update",
                                           "First:LateUpdate", "Hidden:LateUpdate", "Shown:LateUpdate"));
}

// The same across a long list of mostly hidden behaviours, as a scene's pools
// make: those that run are found wherever they sit (either side of the 64th,
// after a stretch of 64 hidden ones), and one hidden or shown by an earlier
// one is counted.
TEST_F(LifecycleTest, AmongManyHiddenOnesTheRunningOnesRunInOrder) {
    std::vector<Probe*> probes;
    for (int i = 0; i < 200; ++i) probes.push_back(MakeProbe("P" + std::to_string(i)));
    runner->Step();
    for (int i = 0; i < 200; ++i)
        if (i != 3 && i != 64 && i != 70 && i != 127 && i != 192 && i != 199) probes[i]->Object().SetActive(false);
    probes[3]->onUpdate = [&](Probe&) {
        probes[70]->Object().SetActive(false);
        probes[63]->Object().SetActive(true);
    };
    journal.Clear();
    runner->Step();
    EXPECT_THAT(journal.Starting("P"),
                ElementsAre("P3:Update", "P70:OnDisable", "P63:OnEnable", "P63:Update", "P64:Update", "P127:Update",
                            "P192:Update", "P199:Update", "P3:LateUpdate", "P63:LateUpdate", "P64:LateUpdate",
                            "P127:LateUpdate", "P192:LateUpdate", "P199:LateUpdate"));
}

TEST_F(LifecycleTest, ThrowingHookIsAnErrorLineAndTheFrameGoesOn) {
    Probe* bad = MakeProbe("Bad");
    bad->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    MakeProbe("Good");
    runner->Step(2);
    // One line for each of the two frames: a throw does not take the behaviour out of later
    // frames. Its LateUpdate count of 2 shows that only the failing hook is cut short, not the
    // rest of the object's frame.
    EXPECT_EQ(log.Count("Exception in Update of 'Bad': boom"), 2);
    EXPECT_EQ(journal.Count("Good:Update"), 2);
    EXPECT_EQ(journal.Count("Bad:LateUpdate"), 2);
}

}  // namespace
}  // namespace kel::testing
