// Objects that a scene builder keeps alive must still wake, in build order,
// and survive the next replacing load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "shared/World.h"

namespace {

// File-level because Recorder is added without arguments and so has no other way to reach the
// test. The test clears it first, so nothing from an earlier run in the same process is counted.
std::vector<std::string> g_events;

class Recorder final : public kel::Behaviour {
public:
    void OnCreate() override { g_events.push_back("create " + Object().name); }
    void Start() override { g_events.push_back("start " + Object().name); }
};

class KeepAliveInBuilder : public ::testing::Test, public gametest::World {};

TEST_F(KeepAliveInBuilder, KeptRootsWakeInBuildOrderAndSurviveReplacement) {
    g_events.clear();
    kel::scenes::Register("keep-alive-test", [](kel::Scene& scene) {
        kel::SceneObject* first = scene.CreateObject("first");
        first->AddComponent<Recorder>();
        // Called while the builder is still running, so the root leaves the scene before anything
        // has woken. The wake pass must still reach it, and ahead of "second".
        kel::KeepAlive(first);
        scene.CreateObject("second")->AddComponent<Recorder>();
    });
    kel::scenes::Register("keep-alive-empty", [](kel::Scene&) {});

    engine->LoadSceneNow("keep-alive-test");
    EXPECT_EQ(g_events, (std::vector<std::string>{"create first", "create second"}));
    EXPECT_NE(engine->KeepAliveScene().FindRoot("first"), nullptr);
    EXPECT_EQ(engine->ActiveScene()->FindRoot("first"), nullptr);

    engine->Frame(1.0f / 60);
    // Two creates plus two starts make 4; a start missed for the kept root would leave 3.
    EXPECT_EQ(g_events.size(), 4u);

    // This only asks for the load; the following frame carries it out.
    kel::LoadScene("keep-alive-empty");
    engine->Frame(1.0f / 60);
    EXPECT_NE(kel::FindObject("first"), nullptr);
    EXPECT_EQ(kel::FindObject("second"), nullptr);
}

}  // namespace
