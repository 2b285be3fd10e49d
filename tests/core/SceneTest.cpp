// Scene registry and loads, keep-alive objects, templates and resources.
#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "tests/core/CoreFixture.h"

namespace kel::testing {
namespace {

using ::testing::ElementsAre;
using SceneTest = CoreTest;

// Names come in the engine's order of loaded scenes, so tests can compare both set and order. The
// keep-alive scene isn't among them.
std::vector<std::string> SceneNames(const Engine& engine) {
    std::vector<std::string> out;
    for (Scene* s : engine.LoadedScenes()) out.push_back(s->Name());
    return out;
}

// LoadSceneNow builds the scene before it returns, with no step of the frame loop. Objects are
// created and enabled by then, but Start is missing from the journal as it waits for their first
// frame.
TEST_F(SceneTest, LoadSceneNowBuildsTheRegisteredScene) {
    auto boot = RegisterScene("boot", [this](Scene& s) { s.CreateObject("GameData")->AddComponent<Probe>(journal); });
    EXPECT_TRUE(scenes::IsRegistered(boot));
    EXPECT_FALSE(scenes::IsRegistered(boot + "-missing"));

    Scene* scene = engine->LoadSceneNow(boot);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Name(), boot);
    EXPECT_EQ(engine->ActiveScene(), scene);
    EXPECT_NE(scene->FindRoot("GameData"), nullptr);
    EXPECT_THAT(journal.lines, ElementsAre("GameData:OnCreate", "GameData:OnEnable"));
}

// Several names in one walk give what Find gives for each: the first active
// one, kept-alive objects before the scenes', parents before children.
TEST_F(SceneTest, FindEachGivesWhatFindGivesForEveryName) {
    // The inactive "Hidden" stands first, so its "Panel" would win if inactive parents weren't
    // skipped. The "Button" deep under Menu and the one at the root tell a depth-first walk from
    // one that takes the roots first.
    auto boot = RegisterScene("boot", [](Scene& s) {
        SceneObject* hidden = s.CreateObject("Hidden");
        hidden->CreateChild("Panel");
        hidden->SetActive(false);
        SceneObject* menu = s.CreateObject("Menu");
        menu->CreateChild("Panel")->CreateChild("Button");
        s.CreateObject("Button");
    });
    engine->LoadSceneNow(boot);
    // Only this first "Kept" moves to the keep-alive scene. The second stays in the active scene,
    // so the name exists in both and the order between the scenes shows.
    KeepAlive(CreateObject("Kept"));
    CreateObject("Kept")->CreateChild("Button");

    // "Button" is asked for twice, and both slots must be filled, not just the first one that
    // matches.
    const std::string_view names[] = {"Button", "Panel", "Missing", "Hidden", "Kept", "Button"};
    SceneObject* found[std::size(names)];
    // Every slot starts as a valid object, so a name without a match passes only if FindEach
    // writes null there.
    std::fill(std::begin(found), std::end(found), FindObject("Menu"));  // whatever was there goes
    engine->FindEach(names, found);
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(found[i], FindObject(names[i]));
    }
    // Menu's whole branch is walked before the next root, so the winner is the button under Panel,
    // not the root of the same name.
    EXPECT_EQ(found[0]->Parent()->name, "Panel");
    EXPECT_EQ(found[1]->Parent()->name, "Menu");
    EXPECT_EQ(found[2], nullptr);
    // The object exists but is inactive, so it counts as not found.
    EXPECT_EQ(found[3], nullptr);
    EXPECT_EQ(found[4]->GetScene(), &engine->KeepAliveScene());
}

// All three ways to load refuse an unknown name with the same line. The request by LoadSceneAsync
// fails at the call, with a null operation, so callers must check the result before they wait on
// it.
TEST_F(SceneTest, UnknownSceneIsNullAndAnErrorLineAndTheWorldStays) {
    auto boot = RegisterScene("boot", [](Scene& s) { s.CreateObject("Keep"); });
    engine->LoadSceneNow(boot);
    const std::string error = "Scene 'nowhere' couldn't be loaded because it is not registered";

    EXPECT_EQ(LoadSceneAsync("nowhere", LoadMode::Additive), nullptr);
    EXPECT_EQ(log.Count(ErrorItem::SceneNotRegistered), 1);
    // LoadScene returns nothing to check, so the log is the only sign; the step gives a pending
    // load the chance to do harm if there were one.
    LoadScene("nowhere");
    runner->Step();
    EXPECT_EQ(log.Count(ErrorItem::SceneNotRegistered), 2);

    EXPECT_EQ(engine->LoadSceneNow("nowhere"), nullptr);
    EXPECT_EQ(log.Count(ErrorItem::SceneNotRegistered), 3);
    EXPECT_EQ(log.Count(error), 3) << "each names the scene";
    EXPECT_THAT(SceneNames(*engine), ElementsAre(boot)) << "a failed load leaves the loaded scenes alone";
    EXPECT_NE(FindObject("Keep"), nullptr);
}

// Notes the frame in which the waiting routine goes on, to compare with the frame in which the
// scene was built.
Routine AwaitLoad(Journal* j, std::shared_ptr<const AsyncOperation> op) {
    co_await WaitUntilDone(op);
    j->Add("load-awaited@" + std::to_string(Time::FrameCount()));
}

// The load is asked for in frame 1 and built at the end of frame 2, after that frame's routines
// have run. So the awaiting routine resumes in frame 3, the same frame in which the new scene's
// objects get Start and their first Update.
TEST_F(SceneTest, AdditiveLoadFinishesOnALaterFrame) {
    auto boot = RegisterScene("boot", [](Scene& s) { s.CreateObject("Boot"); });
    auto tower = RegisterScene("tower", [this](Scene& s) { s.CreateObject("Tower")->AddComponent<Probe>(journal); });
    engine->LoadSceneNow(boot);
    Probe* loader = MakeProbe("Loader");
    std::shared_ptr<const AsyncOperation> op;
    // Start runs once, in frame 1, which pins the frame of the request. The lambda writes to op
    // outside, so the test can watch the operation between steps.
    loader->onStart = [&](Probe& self) {
        op = LoadSceneAsync(tower, LoadMode::Additive);
        self.StartRoutine(AwaitLoad(&journal, op));
    };

    runner->Step();  // frame 1: requested
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(FindObject("Tower"), nullptr);

    runner->Step();  // frame 2: built at its end
    EXPECT_TRUE(op->IsDone());
    EXPECT_THAT(SceneNames(*engine), ElementsAre(boot, tower));
    // Created and enabled as part of the build, but with no Start yet: the frame in which a scene
    // is built is already over for its objects.
    EXPECT_THAT(journal.Starting("Tower:"), ElementsAre("Tower:OnCreate", "Tower:OnEnable"));
    EXPECT_NE(FindObject("Boot"), nullptr);

    runner->Step();  // frame 3: the new scene's first run; the waiting routine resumes
    EXPECT_THAT(journal.Starting("Tower:"), ElementsAre("Tower:OnCreate", "Tower:OnEnable", "Tower:Start",
                                                        "Tower:Update", "Tower:LateUpdate"));
    EXPECT_THAT(journal.Starting("load-awaited"), ElementsAre("load-awaited@3"));
}

TEST_F(SceneTest, SingleLoadReplacesEverySceneAtTheEndOfTheFrameButKeepAliveSurvives) {
    auto boot = RegisterScene("boot", [this](Scene& s) {
        SceneObject* data = s.CreateObject("GameData");
        data->AddComponent<Probe>(journal);
        data->CreateChild("Child")->AddComponent<Probe>(journal);
        s.CreateObject("BootOnly")->AddComponent<Probe>(journal);
    });
    auto tower = RegisterScene("tower", [this](Scene& s) { s.CreateObject("Tower")->AddComponent<Probe>(journal); });
    engine->LoadSceneNow(boot);
    auto extra = RegisterScene("extra", [this](Scene& s) { s.CreateObject("Extra")->AddComponent<Probe>(journal); });
    LoadSceneAsync(extra, LoadMode::Additive);
    // An additive load needs two frames from the request, so both scenes are in place only after
    // the second.
    runner->Step(2);
    ASSERT_THAT(SceneNames(*engine), ElementsAre(boot, extra));

    // A keep-alive call on a child keeps its whole root.
    KeepAlive(FindObject("Child"));
    // Made in the active scene like any other object, so the load that it asks for destroys it as
    // well.
    Probe* trigger = MakeProbe("Trigger");
    bool asked = false;
    trigger->onUpdate = [&](Probe&) {
        if (asked) return;
        asked = true;
        LoadScene(tower);
        EXPECT_NE(FindObject("BootOnly"), nullptr) << "still here until the end of the frame";
    };
    // Cleared here so that the counts below cover only the frame of the replacement.
    journal.Clear();
    runner->Step();

    EXPECT_THAT(SceneNames(*engine), ElementsAre(tower));
    EXPECT_EQ(FindObject("BootOnly"), nullptr);
    EXPECT_EQ(FindObject("Extra"), nullptr);
    EXPECT_EQ(FindObject("Trigger"), nullptr);
    EXPECT_EQ(journal.Count("BootOnly:LateUpdate"), 1) << "the replaced scene finishes its frame";
    EXPECT_EQ(journal.Count("BootOnly:OnDestroy"), 1);
    EXPECT_EQ(journal.Count("Extra:OnDestroy"), 1);
    EXPECT_EQ(journal.Count("GameData:OnDestroy"), 0);
    // Moving to the keep-alive scene and outliving the load are silent: the object is neither
    // disabled nor destroyed, so its behaviours needn't set themselves up again.
    EXPECT_EQ(journal.Count("GameData:OnDisable"), 0);
    ASSERT_NE(FindObject("GameData"), nullptr);
    EXPECT_EQ(FindObject("GameData")->GetScene(), &engine->KeepAliveScene());

    journal.Clear();
    runner->Step();
    // Only Tower gets a Start, as the survivors had theirs long before. Within each phase the
    // kept-alive objects come before the scene's, and each phase is finished for all objects
    // before the next begins.
    EXPECT_THAT(journal.lines, ElementsAre("Tower:Start", "GameData:Update", "Child:Update", "Tower:Update",
                                           "GameData:LateUpdate", "Child:LateUpdate", "Tower:LateUpdate"));
}

// Hooks are held back until the recipe has built the whole tree, so OnCreate can rely on children
// and on values set by the recipe. Then every OnCreate runs before the first OnEnable, parents
// ahead of children.
TEST_F(SceneTest, InstantiateRunsTheRecipeThenTheCreationSteps) {
    auto ring = MakeTemplate("Ring", [this](SceneObject& root) {
        root.AddComponent<Probe>(journal);
        SceneObject* piece = root.CreateChild("Piece");
        piece->transform.SetLocalPosition({1, 2, 3});
        piece->AddComponent<Probe>(journal);
        EXPECT_TRUE(journal.lines.empty()) << "no hook runs inside the recipe";
    });
    SceneObject* copy = Instantiate(ring);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Ring");
    // Without a parent the copy becomes part of the active scene.
    EXPECT_EQ(copy->GetScene(), engine->ActiveScene());
    EXPECT_THAT(journal.lines, ElementsAre("Ring:OnCreate", "Piece:OnCreate", "Ring:OnEnable", "Piece:OnEnable"));
    EXPECT_EQ(copy->FindChild("Piece")->transform.LocalPosition(), glm::vec3(1, 2, 3));
}

// The recipe's position and scale are local to the parent. They are kept as they are, and the
// world placement follows from the parent, not the other way round.
TEST_F(SceneTest, InstantiateUnderAParentKeepsTheLocalPlacement) {
    auto piece = MakeTemplate("Piece", [](SceneObject& root) {
        root.transform.SetLocalPosition({2, 0, 0});
        root.transform.SetLocalScale({0.5f, 0.5f, 0.5f});
    });
    SceneObject* ring = CreateObject("Ring");
    ring->transform.SetPosition({0, -3.5f, 0});
    ring->transform.SetEulerAngles({0, 90, 0});

    SceneObject* copy = Instantiate(piece, ring);
    EXPECT_EQ(copy->Parent(), ring);
    EXPECT_EQ(ring->ChildCount(), 1u);
    EXPECT_EQ(copy->transform.LocalPosition(), glm::vec3(2, 0, 0));
    EXPECT_EQ(copy->transform.LocalScale(), glm::vec3(0.5f));
    glm::vec3 world = copy->transform.Position();  // (2,0,0) turned 90 degrees about Y is (0,0,-2)
    // Compared with a tolerance because a turn of 90 degrees isn't exact in floating point, while
    // the local values above were only stored and must match exactly.
    EXPECT_NEAR(world.x, 0, 1e-5);
    EXPECT_NEAR(world.y, -3.5f, 1e-5);
    EXPECT_NEAR(world.z, -2, 1e-5);
}

// The copy is active itself but not in the hierarchy, so OnCreate runs and OnEnable, Start and
// Update stay away, even after a frame.
TEST_F(SceneTest, InstantiateUnderAnInactiveParentOnlyCreates) {
    auto templ = MakeTemplate("Effect", [this](SceneObject& root) { root.AddComponent<Probe>(journal); });
    SceneObject* hidden = CreateObject("Hidden");
    hidden->SetActive(false);
    Instantiate(templ, hidden);
    runner->Step();
    EXPECT_THAT(journal.lines, ElementsAre("Effect:OnCreate"));
    // A null template is answered with null and one error item instead of a crash, so callers have
    // to check the result.
    EXPECT_EQ(Instantiate(nullptr), nullptr);
    EXPECT_THAT(log.ErrorItems(), ElementsAre(ErrorItem::InstantiateNoTemplate));
}

// A template that recycles: a copy set aside comes back under the new parent
// as its last child, active, its behaviours only enabled again; with none
// set aside a new copy is built.
TEST_F(SceneTest, InstantiateUsesACopySetAsideAgain) {
    // Stands in for a pool of one copy. The exchange in the template's second function hands it
    // out and leaves null behind, so one copy is never given out twice.
    SceneObject* setAside = nullptr;
    auto effect = MakeTemplate(
        "Effect", [this](SceneObject& root) { root.AddComponent<Probe>(journal); },
        [&setAside] { return std::exchange(setAside, nullptr); });
    SceneObject* piece = CreateObject("Piece");
    SceneObject* other = CreateObject("Other");
    SceneObject* first = Instantiate(effect, piece);
    // Lets the first copy have its Start, so that a second one after reuse would be seen.
    runner->Step();
    first->transform.SetLocalPosition({1, 0, 0});
    first->SetActive(false);
    // Puts a newer child behind the copy. Reuse under the same parent must then really move it to
    // the end, not leave it where it was.
    CreateObject("Later", piece);
    // Cleared after the copy was switched off, so that its OnDisable isn't counted below.
    journal.lines.clear();

    // The first round reuses the copy under the parent it already has, the second under another
    // one.
    for (SceneObject* parent : {piece, other}) {
        setAside = first;
        SceneObject* again = Instantiate(effect, parent);
        EXPECT_EQ(again, first);
        EXPECT_EQ(again->Parent(), parent);
        EXPECT_EQ(parent->Child(parent->ChildCount() - 1), first) << "the newest child, as a new copy would be";
        EXPECT_TRUE(again->ActiveInHierarchy());
        // The recipe isn't run again, so the copy keeps the place that it had when it was set
        // aside. Whatever needs a fresh state must reset it itself, for example when it is
        // enabled.
        EXPECT_EQ(again->transform.LocalPosition(), glm::vec3(1, 0, 0));
        runner->Step();
        EXPECT_THAT(journal.lines, ElementsAre("Effect:OnEnable", "Effect:Update", "Effect:LateUpdate"))
            << "no second OnCreate or Start";
        first->SetActive(false);
        journal.lines.clear();
    }
    // The copy moved to the other parent in the second round, so only "Later" is left here.
    EXPECT_EQ(piece->ChildCount(), 1u);

    // The slot was emptied by the second round, so this call has nothing to reuse and runs the
    // recipe, with OnCreate again.
    SceneObject* built = Instantiate(effect, piece);
    EXPECT_NE(built, first);
    EXPECT_THAT(journal.lines, ElementsAre("Effect:OnCreate", "Effect:OnEnable"));
}

// Inside a builder a copy without a parent goes to the scene being built, not to the one active
// before. It wakes together with the other objects: all OnCreate calls first, in order of
// creation, then all OnEnable calls.
TEST_F(SceneTest, InstantiateFromASceneBuilderWakesWithTheScene) {
    auto templ = MakeTemplate("Ball", [this](SceneObject& root) { root.AddComponent<Probe>(journal); });
    auto name = RegisterScene("built", [&, this](Scene& s) {
        s.CreateObject("Before")->AddComponent<Probe>(journal);
        Instantiate(templ);
        EXPECT_TRUE(journal.lines.empty()) << "objects of a build wake once the builder is done";
    });
    Scene* scene = engine->LoadSceneNow(name);
    EXPECT_NE(scene->FindRoot("Ball"), nullptr);
    EXPECT_THAT(journal.lines, ElementsAre("Before:OnCreate", "Ball:OnCreate", "Before:OnEnable", "Ball:OnEnable"));
}

// The registry is shared by the whole process and this test has no fixture to reset it, so it is
// cleared at both ends.
TEST(ResourcesTest, LoadAllReturnsTheFolderSortedByPath) {
    resources::Clear();
    // Registered out of order and with near misses: "plan" and "plantDeath/plant0" share letters
    // with the folder but aren't inside it, while "plant/sub/deep" shows that subfolders count.
    for (const char* path : {"plant/plant2", "plantDeath/plant0", "plant/plant0", "plant/sub/deep", "plant/plant1",
                             "plan", "Item/ball0"})
        resources::Register(path, MakeTemplate(path, nullptr));
    std::vector<std::string> names;
    for (auto& t : resources::LoadAll("plant")) names.push_back(t->name);
    EXPECT_THAT(names, ElementsAre("plant/plant0", "plant/plant1", "plant/plant2", "plant/sub/deep"));
    // An unknown folder gives an empty list, whereas a single unknown path gives null.
    EXPECT_EQ(resources::LoadAll("nothing").size(), 0u);
    EXPECT_EQ(resources::Load("plant/plant9"), nullptr);
    EXPECT_EQ(resources::Load("Item/ball0")->name, "Item/ball0");

    resources::RegisterText("Localization/english/title", "Tower");
    EXPECT_EQ(resources::LoadText("Localization/english/title"), "Tower");
    // A missing text is an empty optional, so it can be told apart from a text that is registered
    // but blank.
    EXPECT_FALSE(resources::LoadText("Localization/english/none").has_value());
    resources::Clear();
}

}  // namespace
}  // namespace kel::testing
