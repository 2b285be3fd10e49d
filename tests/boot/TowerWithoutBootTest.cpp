// The tower scene loaded by itself, without the boot scene's run-long objects
// (player data, sound flag, SDK, ads, texts): it starts, its panels answer
// and a game over shows, and each missing object is named once.
#include <gtest/gtest.h>

#include "src/game/TMap.h"
#include "src/game/TiaoRoad.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "src/ui/TUIGameOver.h"
#include "src/ui/UIManager.h"
#include "tests/boot/BootWorld.h"

namespace {

TiaoRoad* TopRing() {
    for (auto& child : TMap::Instance->MapRoot()->Object().Children())
        if (auto* ring = child->GetComponent<TiaoRoad>(); ring && !child->IsDestroyed()) return ring;
    return nullptr;
}

TEST(TowerWithoutBoot, StartsAndItsPanelsAnswerWithWhatItLacksNamedOnce) {
    gametest::BootWorld world;
    content::RegisterContent();
    world.engine->LoadSceneNow("drovak");
    ASSERT_TRUE(world.WaitForTower());

    UIManager& ui = *UIManager::Instance;
    ui.OnClickSound();
    ui.OnClickGood();
    ui.OnClickGameCenter();
    ui.OnClickShop();
    world.Step(30);
    TiaoRoad* ring = TopRing();
    ASSERT_NE(ring, nullptr);
    TiaoTiaoGameManager::Instance->GameOver(ring);
    world.Step(30);
    ui.GameOverPanel->OnClickRelife();
    world.Step(2);

    EXPECT_TRUE(ui.GameOverPanel->Object().ActiveSelf());
    EXPECT_EQ(world.LoadedSceneNames(), std::vector<std::string>{"drovak"});
    for (const char* missing : {"GameData", "TGameData", "SdkHelper", "TADManager", "TiaoLocalizationManager"})
        EXPECT_EQ(world.log.Count(std::string(missing) + ": none is loaded; what needs it is skipped"), 1) << missing;
}

}  // namespace
