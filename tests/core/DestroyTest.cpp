// Deferred destroy: what survives until the end of the frame, what goes with
// what, and the teardown orders that must not touch freed memory (run these
// under the sanitizer build too).
#include "tests/core/CoreFixture.h"

namespace kel::testing {
namespace {

using ::testing::ElementsAre;
using DestroyTest = CoreTest;

TEST_F(DestroyTest, TakesEffectAtTheEndOfTheFrameWithChildren) {
    Probe* killer = MakeProbe("Killer");
    Probe* victim = MakeProbe("Victim");
    MakeProbe("Child", &victim->Object());
    runner->Step();
    std::size_t before = engine->BehaviourCount();
    journal.Clear();

    killer->onUpdate = [&](Probe&) {
        Destroy(&victim->Object());
        EXPECT_TRUE(victim->Object().IsDestroyed());
        EXPECT_TRUE(victim->Object().Child(0)->IsDestroyed());
    };
    runner->Step();
    // The victim still runs this frame; then disable of the whole tree, then destroy.
    EXPECT_THAT(journal.lines,
                ElementsAre("Killer:Update", "Victim:Update", "Child:Update", "Killer:LateUpdate", "Victim:LateUpdate",
                            "Child:LateUpdate", "Victim:OnDisable", "Child:OnDisable", "Victim:OnDestroy",
                            "Child:OnDestroy"));
    EXPECT_EQ(FindObject("Victim"), nullptr);
    EXPECT_EQ(FindObject("Child"), nullptr);
    EXPECT_EQ(engine->BehaviourCount(), before - 2);
}

TEST_F(DestroyTest, InactiveObjectIsDestroyedWithoutDisable) {
    Probe* p = MakeProbe("Off");
    p->Object().SetActive(false);
    journal.Clear();
    Destroy(&p->Object());
    Destroy(&p->Object());  // twice is once
    runner->Step();
    EXPECT_THAT(journal.lines, ElementsAre("Off:OnDestroy"));
}

TEST_F(DestroyTest, DestroyedBehaviourLeavesEveryAction) {
    Action<> first;
    Action<int> second;
    int calls = 0;
    Probe* p = MakeProbe("Listener");
    first.Add(p, [&] { ++calls; });
    second.Add(p, [&](int) { ++calls; });
    second.Add(p, [&](int) { ++calls; }, 7);
    Destroy(&p->Object());
    first.Invoke();  // still subscribed until the end of the frame
    EXPECT_EQ(calls, 1);

    runner->Step();
    EXPECT_TRUE(first.Empty());
    EXPECT_TRUE(second.Empty());
    first.Invoke();
    second.Invoke(1);
    EXPECT_EQ(calls, 1);
}

// A behaviour that owns an action others joined; the others must forget it
// when it dies, and their own later death must not reach into it.
class Announcer : public Behaviour {
public:
    Action<> ready;
};

TEST_F(DestroyTest, ActionOwnedByADestroyedBehaviourIsForgottenByItsListeners) {
    Announcer* announcer = CreateObject("Announcer")->AddComponent<Announcer>();
    Probe* listener = MakeProbe("Listener");
    announcer->ready.Add(listener, [] {});
    Destroy(&announcer->Object());
    runner->Step();
    Destroy(&listener->Object());
    runner->Step();  // under the sanitizer: no use of the freed action
    EXPECT_EQ(FindObject("Listener"), nullptr);
}

TEST_F(DestroyTest, CreatedAndDestroyedInOneFrameNeverStarts) {
    auto templ = MakeTemplate("Flash", [this](SceneObject& root) {
        root.AddComponent<Probe>(journal);
        root.CreateChild("Spark")->AddComponent<Probe>(journal);
    });
    Probe* spawner = MakeProbe("Spawner");
    spawner->onUpdate = [&](Probe&) {
        if (Time::FrameCount() == 1) Destroy(Instantiate(templ));
    };
    // One that destroys itself as soon as it exists.
    auto selfish = MakeTemplate("Selfish", [this](SceneObject& root) {
        root.AddComponent<Probe>(journal)->onCreate = [](Probe& self) { Destroy(&self.Object()); };
    });
    spawner->onLateUpdate = [&](Probe&) {
        if (Time::FrameCount() == 1) Instantiate(selfish);
    };
    runner->Step(3);
    EXPECT_THAT(journal.Starting("Flash:"),
                ElementsAre("Flash:OnCreate", "Flash:OnEnable", "Flash:OnDisable", "Flash:OnDestroy"));
    EXPECT_THAT(journal.Starting("Spark:"),
                ElementsAre("Spark:OnCreate", "Spark:OnEnable", "Spark:OnDisable", "Spark:OnDestroy"));
    EXPECT_THAT(journal.Starting("Selfish:"),
                ElementsAre("Selfish:OnCreate", "Selfish:OnEnable", "Selfish:OnDisable", "Selfish:OnDestroy"));
}

// Parent and descendants requested in one frame, in every order.
struct FamilyCase {
    const char* label;
    std::vector<int> order;  // 0 = root, 1 = child, 2 = grandchild
};

class DestroyFamilyTest : public CoreTest, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(DestroyFamilyTest, EachMemberIsDestroyedOnce) {
    Probe* root = MakeProbe("Root");
    Probe* child = MakeProbe("Child", &root->Object());
    Probe* grandchild = MakeProbe("Grandchild", &child->Object());
    runner->Step();
    SceneObject* family[] = {&root->Object(), &child->Object(), &grandchild->Object()};
    for (int i : GetParam().order) Destroy(family[i]);
    runner->Step(2);
    for (const char* name : {"Root", "Child", "Grandchild"}) {
        EXPECT_EQ(journal.Count(std::string(name) + ":OnDestroy"), 1) << name;
        EXPECT_EQ(journal.Count(std::string(name) + ":OnDisable"), 1) << name;
    }
    EXPECT_EQ(engine->BehaviourCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Orders, DestroyFamilyTest,
                         ::testing::Values(FamilyCase{"ParentFirst", {0, 1}}, FamilyCase{"ChildFirst", {1, 0}},
                                           FamilyCase{"GrandchildThenRoot", {2, 0}},
                                           FamilyCase{"AllBottomUp", {2, 1, 0}},
                                           FamilyCase{"AllTopDown", {0, 1, 2}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(DestroyTest, ChildAloneLeavesItsParent) {
    Probe* parent = MakeProbe("Parent");
    Probe* child = MakeProbe("Child", &parent->Object());
    Destroy(&child->Object());
    runner->Step();
    EXPECT_EQ(parent->Object().ChildCount(), 0u);
    EXPECT_EQ(journal.Count("Parent:OnDestroy"), 0);
    EXPECT_EQ(journal.Count("Parent:Update"), 1);
}

TEST_F(DestroyTest, DestroyCalledFromOnDestroyTakesEffectInTheSameFrame) {
    Probe* first = MakeProbe("First");
    Probe* second = MakeProbe("Second");
    MakeProbe("Third");
    first->onDestroy = [&](Probe& self) {
        Destroy(&self.Object());    // already going: ignored
        Destroy(&second->Object());  // another root: goes in the same end of frame
    };
    second->onDestroy = [](Probe&) { Destroy(FindObject("Third")); };
    Destroy(&first->Object());
    runner->Step();
    EXPECT_EQ(journal.Count("First:OnDestroy"), 1);
    EXPECT_EQ(journal.Count("Second:OnDestroy"), 1);
    EXPECT_EQ(journal.Count("Third:OnDestroy"), 1);
    EXPECT_EQ(engine->BehaviourCount(), 0u);
}

// A hook of one dying tree asks to destroy a child of another tree that dies
// in the same batch: the request must not outlive the child it names.
TEST_F(DestroyTest, RequestForAnObjectFreedInTheSameBatchIsDropped) {
    Probe* first = MakeProbe("First");
    Probe* other = MakeProbe("Other");
    SceneObject* otherChild = CreateObject("OtherChild", &other->Object());
    first->onDestroy = [&](Probe&) { Destroy(otherChild); };
    Destroy(&first->Object());
    Destroy(&other->Object());
    runner->Step(2);  // under the sanitizer: no read of the freed child
    EXPECT_EQ(FindObject("OtherChild"), nullptr);
}

// Same, when the trees go with a replacing scene load.
TEST_F(DestroyTest, RequestMadeWhileTheSceneUnloadsIsDropped) {
    auto level = RegisterScene("level", [this](Scene& s) {
        SceneObject* manager = s.CreateObject("Manager");
        s.CreateObject("Item");
        manager->AddComponent<Probe>(journal)->onDestroy = [](Probe&) { Destroy(FindObject("Item")); };
    });
    auto next = RegisterScene("next", [](Scene& s) { s.CreateObject("Fresh"); });
    engine->LoadSceneNow(level);
    runner->Step();
    LoadScene(next);
    runner->Step(2);
    EXPECT_NE(FindObject("Fresh"), nullptr);
    EXPECT_EQ(journal.Count("Manager:OnDestroy"), 1);
}

// An OnDestroy that spawns an effect at root level while its scene is being
// replaced: the effect belongs to the dying scene and must go through its own
// hooks instead of being freed behind the frame's back.
TEST_F(DestroyTest, ObjectSpawnedWhileTheSceneUnloadsGoesWithTheScene) {
    auto effect = MakeTemplate("BreakFX", [this](SceneObject& root) { root.AddComponent<Probe>(journal); });
    auto level = RegisterScene("level", [&, this](Scene& s) {
        s.CreateObject("Ring")->AddComponent<Probe>(journal)->onDestroy = [&](Probe&) { Instantiate(effect); };
    });
    auto next = RegisterScene("next", [](Scene& s) { s.CreateObject("Fresh"); });
    engine->LoadSceneNow(level);
    runner->Step();
    LoadScene(next);
    runner->Step(3);  // under the sanitizer: no frame reaches the freed effect
    EXPECT_THAT(journal.Starting("BreakFX:"),
                ElementsAre("BreakFX:OnCreate", "BreakFX:OnEnable", "BreakFX:OnDisable", "BreakFX:OnDestroy"));
    EXPECT_EQ(engine->BehaviourCount(), 0u);
}

// Something made inside a tree while it is being torn down goes with it,
// through the same hooks, and nothing of it lingers in the frame.
TEST_F(DestroyTest, ObjectsMadeByTeardownHooksGoWithTheTree) {
    Probe* ring = MakeProbe("Ring");
    ring->onDisable = [&](Probe& self) { MakeProbe("Debris", &self.Object()); };
    ring->onDestroy = [&](Probe& self) { self.Object().AddComponent<Probe>(journal); };
    runner->Step();
    Destroy(&ring->Object());
    runner->Step(3);  // under the sanitizer: no frame touches a freed behaviour
    EXPECT_THAT(journal.Starting("Debris:"),
                ElementsAre("Debris:OnCreate", "Debris:OnEnable", "Debris:OnDisable", "Debris:OnDestroy"));
    EXPECT_EQ(journal.Count("Ring:OnDestroy"), 2) << "the probe added in OnDestroy is destroyed too";
    EXPECT_EQ(engine->BehaviourCount(), 0u);
}

}  // namespace
}  // namespace kel::testing
