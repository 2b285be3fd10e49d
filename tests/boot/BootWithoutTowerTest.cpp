// A boot whose tower scene doesn't exist: the failure is logged once and the
// boot scene stays as it is.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "src/game/GameData.h"
#include "tests/boot/BootWorld.h"

namespace {

TEST(BootWithoutTower, TheLoadFailsOnceAndTheBootStays) {
    gametest::BootWorld world;
    content::RegisterTexts();
    content::RegisterBootScene();  // and no "drovak"
    ASSERT_FALSE(kel::scenes::IsRegistered("drovak"));
    int requests = kel::Screen::ResolutionRequests();
    world.Boot();
    world.Step(60);

    EXPECT_EQ(GameData::Instance->ao, nullptr);
    EXPECT_EQ(world.log.Errors(),
              std::vector<std::string>{"Scene 'drovak' couldn't be loaded because it is not registered"});
    EXPECT_EQ(world.LoadedSceneNames(), std::vector<std::string>{"boot"});
    EXPECT_EQ(kel::Screen::ResolutionRequests(), requests + 1);  // the rest of the start still ran
}

}  // namespace
