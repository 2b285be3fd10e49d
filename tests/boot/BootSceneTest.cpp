// The boot scene: run-long singletons, the tower scene added on top once they
// have started, and a restart that reloads the tower scene alone.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/PrefStore.h"
#include "src/data/TGameData.h"
#include "src/game/GameData.h"
#include "src/localization/TiaoLocalizationManager.h"
#include "src/sdk/SdkHelper.h"
#include "src/sdk/TADManager.h"
#include "tests/boot/BootWorld.h"

namespace {

using gametest::BootWorld;

// What the tower scene finds when its objects are created.
struct TowerSeen {
    int builds = 0;
    bool bootStarted = false;
    // Stays -1 if no TGameData existed, which no stored level in these tests equals.
    int level = -1;
};
// Global because the scene's builder and the probe have no link to the test; it also outlasts the
// scene a restart unloads.
TowerSeen g_seen;

// Looks around in OnCreate, the moment the tower's own objects would first reach for the
// singletons. Looking later could hide a tower that was built too early.
class TowerProbe final : public kel::Behaviour {
    void OnCreate() override {
        g_seen.bootStarted = GameData::Instance && GameData::Instance->HasStarted() && TGameData::Instance &&
                             TGameData::Instance->HasStarted() && SdkHelper::Instance->HasStarted();
        g_seen.level = TGameData::Instance ? TGameData::Instance->TLevel() : -1;
    }
};

// Boots with a tower scene that reports what it saw instead of the real one.
struct ProbedBoot : BootWorld {
    // The order matters: the full content is registered first, then "drovak" again, so that the
    // probe's builder takes the real one's place. The record is cleared because the tests share
    // it.
    ProbedBoot() {
        g_seen = {};
        content::RegisterContent();
        kel::scenes::Register("drovak", [](kel::Scene& scene) {
            ++g_seen.builds;
            scene.CreateObject("drovak")->AddComponent<TowerProbe>();
        });
    }
    // The scene registry outlives this world, so the real tower is put back for later tests.
    ~ProbedBoot() { content::RegisterContent(); }
};

TEST(BootScene, HoldsTheRunLongSingletons) {
    BootWorld world;
    content::RegisterContent();
    world.Boot();
    // KeptAlive looks among the roots of the keep-alive scene, so a singleton left in "boot"
    // itself would fail here even though its Instance is set.
    for (const char* name : {"TGameData", "GameData", "SdkHelper", "TADManager", "TiaoLocalizationManager"})
        EXPECT_TRUE(world.KeptAlive(name)) << name;
    EXPECT_NE(GameData::Instance, nullptr);
    EXPECT_NE(TGameData::Instance, nullptr);
    EXPECT_NE(SdkHelper::Instance, nullptr);
    EXPECT_NE(TADManager::Instance, nullptr);
    ASSERT_NE(TiaoLocalizationManager::Instance, nullptr);
    EXPECT_EQ(TiaoLocalizationManager::Instance->dicLanguage.size(), 2u);
    EXPECT_EQ(TiaoLocalizationManager::Instance->GetTiaoValue("home"), "Home");
    EXPECT_EQ(kel::Prefs::GetInt("sound", -1), 1);  // written at creation, before any frame
    EXPECT_TRUE(world.log.Errors().empty());
}

TEST(BootScene, TheTowerIsAddedAfterTheBootHasStartedWithTheStoredLevel) {
    ProbedBoot world;
    // Stored before the boot, so the data object can find it; 7 can be mistaken neither for the
    // default level nor for the probe's -1.
    kel::Prefs::SetInt("tLevel", 7);
    int requestsBefore = kel::Screen::ResolutionRequests();
    world.Boot();
    // Boot creates the boot scene's objects without running a frame, so nothing has asked for the
    // tower yet.
    EXPECT_EQ(g_seen.builds, 0);

    world.Step();  // first runs: the load is asked for
    EXPECT_EQ(kel::Screen::ResolutionRequests(), requestsBefore + 1);
    EXPECT_EQ(kel::Screen::RequestedWidth(), 720);
    EXPECT_EQ(kel::Screen::RequestedHeight(), 1280);
    EXPECT_TRUE(kel::Screen::RequestedFullscreen());
    EXPECT_EQ(kel::Time::TargetFrameRate(), 60);
    // A load that was accepted leaves its operation in ao; it stays null when the scene isn't
    // registered.
    ASSERT_NE(GameData::Instance->ao, nullptr);

    // The load finishes over later frames; a count of exactly 1 after ten of them also shows that
    // it isn't asked for twice.
    world.Step(10);
    EXPECT_EQ(g_seen.builds, 1);
    EXPECT_TRUE(g_seen.bootStarted);
    EXPECT_EQ(g_seen.level, 7);
    EXPECT_EQ(world.LoadedSceneNames(), (std::vector<std::string>{"boot", "drovak"}));  // on top of it
    EXPECT_TRUE(GameData::Instance->ao->IsDone());
}

TEST(BootScene, ARestartKeepsTheSingletonsAndDoesNotBootAgain) {
    ProbedBoot world;
    world.Boot();
    world.Step(10);
    GameData* gameData = GameData::Instance;
    TGameData* data = TGameData::Instance;
    TiaoLocalizationManager* texts = TiaoLocalizationManager::Instance;
    SdkHelper* sdk = SdkHelper::Instance;
    // A value set before the restart shows that the data itself survives, not just the pointer.
    data->TScore(30);
    int requests = kel::Screen::ResolutionRequests();

    // A plain load replaces both "boot" and the old tower, so only objects in the keep-alive scene
    // remain.
    kel::LoadScene("drovak");
    // Far more frames than a load needs, so that a second boot would have time to show up in the
    // counts below.
    world.Step(120);

    EXPECT_EQ(g_seen.builds, 2);  // the restart's load only
    EXPECT_EQ(world.LoadedSceneNames(), std::vector<std::string>{"drovak"});
    EXPECT_EQ(GameData::Instance, gameData);
    EXPECT_EQ(TGameData::Instance, data);
    EXPECT_EQ(TiaoLocalizationManager::Instance, texts);
    EXPECT_EQ(SdkHelper::Instance, sdk);
    EXPECT_NE(kel::FindObject("SdkHelper"), nullptr);  // SDK answers still find their receiver
    EXPECT_EQ(data->TScore(), 30);
    // The boot's first run asks for the resolution, so an unchanged count means that it didn't run
    // again.
    EXPECT_EQ(kel::Screen::ResolutionRequests(), requests);
}

TEST(BootScene, ShippedTowerSceneLoadsOnTop) {
    BootWorld world;
    content::RegisterContent();
    world.Boot();
    world.Step(10);
    // Stops the test on a mismatch, because the next line takes the tower by its index, 1.
    ASSERT_EQ(world.LoadedSceneNames(), (std::vector<std::string>{"boot", "drovak"}));
    EXPECT_FALSE(world.engine->LoadedScenes()[1]->Roots().empty());
    EXPECT_TRUE(world.log.Errors().empty());
}

}  // namespace
