// The engine's kept lists of enabled components, and finding components by
// type id: what they hold after each change that can alter them.
#include <string>
#include <vector>

#include "CoreFixture.h"

namespace kel::testing {
namespace {

struct Marker : Behaviour {};
struct Special final : Marker {};
struct Other : Behaviour {};
struct Clickable {
    virtual ~Clickable() = default;
};
struct Button final : Behaviour, Clickable {};

std::vector<std::string> Names(const std::vector<Marker*>& list) {
    std::vector<std::string> out;
    for (Marker* m : list) out.push_back(m->Object().name);
    return out;
}

TEST_F(CoreTest, KeptListFollowsEveryChangeInHierarchyOrder) {
    SceneObject* a = CreateObject("a");
    a->AddComponent<Marker>();
    SceneObject* b = CreateObject("b");
    b->AddComponent<Special>();
    SceneObject* c = CreateObject("c", a);
    c->AddComponent<Marker>();
    CreateObject("d")->AddComponent<Other>();
    EXPECT_EQ(Names(engine->Enabled<Marker>()), (std::vector<std::string>{"a", "c", "b"}));

    c->SetActive(false);
    EXPECT_EQ(Names(engine->Enabled<Marker>()), (std::vector<std::string>{"a", "b"}));
    c->SetActive(true);
    EXPECT_EQ(Names(engine->Enabled<Marker>()), (std::vector<std::string>{"a", "c", "b"}));
    c->SetParent(b, false);  // moves after b in hierarchy order
    EXPECT_EQ(Names(engine->Enabled<Marker>()), (std::vector<std::string>{"a", "b", "c"}));
    Destroy(b);  // gone from the list at once, its child with it
    EXPECT_EQ(Names(engine->Enabled<Marker>()), (std::vector<std::string>{"a"}));
    runner->Step();
    CreateObject("e", a)->AddComponent<Special>();
    EXPECT_EQ(Names(engine->Enabled<Marker>()), (std::vector<std::string>{"a", "e"}));
}

TEST_F(CoreTest, ComponentsAreFoundByBaseAndByInterface) {
    SceneObject* o = CreateObject("o");
    o->AddComponent<Other>();
    auto* special = o->AddComponent<Special>();
    auto* button = o->AddComponent<Button>();
    for (int round = 0; round < 2; ++round) {  // the second round answers from what the first learnt
        EXPECT_EQ(o->GetComponent<Marker>(), special);
        EXPECT_EQ(o->GetComponent<Special>(), special);
        EXPECT_EQ(o->GetComponent<Clickable>(), static_cast<Clickable*>(button));
        EXPECT_EQ(o->GetComponent<Button>(), button);
        EXPECT_EQ(CreateObject("empty")->GetComponent<Marker>(), nullptr);
        EXPECT_EQ(As<Other>(special), nullptr);
    }
}

}  // namespace
}  // namespace kel::testing
