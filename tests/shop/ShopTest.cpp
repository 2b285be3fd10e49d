// The ball shop: what each item shows, what a click does, and the rewarded
// video that unlocks the balls from 8 up.
#include <algorithm>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/PrefStore.h"
#include "engine/render/MeshRenderer.h"
#include "src/game/TiaoTiaoColorManager.h"
#include "tests/shop/ShopWorld.h"

namespace shoptest {
namespace {

using ShopTest = ShopWorld;

// Boots the game, opens the ball shop and checks what items show and what clicks change in the
// selection, the owned list, the stored values and the ball in play. A click on an owned ball
// selects it. A click on a locked one from 8 up subscribes to adsIncentCallBack, sets adType to
// Unlock and asks for a video, and a result of "1" then unlocks, stores and selects the ball.
// Locked balls below 8 ask for nothing. The helper reads the first renderer found under an item
// and gives null if there is none.
std::shared_ptr<kel::Material> MaterialOf(kel::SceneObject* item) {
    auto* renderer = item->GetComponentInChildren<kel::MeshRenderer>(true);
    return renderer ? renderer->material : nullptr;
}

TEST_F(ShopTest, ShowsOneItemPerBallNamedByItsIdWithOwnedAndLockedLabels) {
    Boot();
    OpenShop();
    ASSERT_EQ(Shop().lst.size(), TMap::Instance->balls.size());
    ASSERT_EQ(Shop().lst.size(), 12u);
    for (std::size_t i = 0; i < Shop().lst.size(); ++i) EXPECT_EQ(Shop().lst[i]->name, std::to_string(i));
    // A first run owns 0 (first run), 1 (one day played) and 5 (everyone); 0 is in use.
    EXPECT_EQ(LabelOf(0), "In use");
    EXPECT_EQ(LabelOf(1), "Use");
    EXPECT_EQ(LabelOf(5), "Use");
    EXPECT_EQ(LabelOf(3), "3 days in a row");
    EXPECT_EQ(LabelOf(7), "7 days in a row");
    EXPECT_EQ(LabelOf(8), "Watch a video to unlock");
    EXPECT_EQ(LabelOf(11), "Watch a video to unlock");
    auto* colors = TiaoTiaoColorManager::Instance;
    // The names mislead: owned balls wear BallMaterila, while UnlockMaterila is the look of a ball
    // that is still locked.
    EXPECT_EQ(MaterialOf(Item(0)), colors->BallMaterila);
    EXPECT_EQ(MaterialOf(Item(3)), colors->UnlockMaterila);
}

TEST_F(ShopTest, ModelsSitOnTheInterfaceLayerAtTheScaleOfTheirId) {
    Boot();
    OpenShop();
    for (int id = 0; id < 12; ++id) {
        SCOPED_TRACE(id);
        // Balls 3 and 5 are shown at 0.2, 6 to 10 at 0.5, and the remaining 0, 1, 2, 4 and 11 at
        // full size.
        float expected = (id == 3 || id == 5) ? 0.2f : (id >= 6 && id <= 10) ? 0.5f : 1.0f;
        EXPECT_FLOAT_EQ(TUIShop::ModelScale(id), expected);
        kel::SceneObject* model = ModelOf(id);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->transform.LocalScale(), glm::vec3(expected));
        EXPECT_EQ(model->transform.LocalPosition(), glm::vec3(0));
        // A model can have several renderers, and each must be on the interface layer, not just
        // the model's root.
        for (auto* renderer : model->GetComponentsInChildren<kel::MeshRenderer>(true))
            EXPECT_EQ(renderer->Object().layer, TUIShop::kInterfaceLayer);
    }
}

TEST_F(ShopTest, LockedDayBallsShowTheirDayCountInTheLockedLookAndIgnoreClicks) {
    Boot();
    OpenShop();
    // 0, 1 and 5 are left out because a first run already owns them.
    for (int id : {2, 3, 4, 6, 7}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(LabelOf(id), std::to_string(id) + " days in a row");
        EXPECT_EQ(MaterialOf(Item(id)), TiaoTiaoColorManager::Instance->UnlockMaterila);
        EXPECT_EQ(ModelOf(id)->transform.LocalScale(), glm::vec3(TUIShop::ModelScale(id)));
        ClickItem(id);
        // The click is still noted in itemUnlock although nothing follows from it, so that field
        // alone does not mean a video was asked for.
        EXPECT_EQ(Shop().itemUnlock, id);
        EXPECT_EQ(VideoRequests(), 0);  // days in a row only
        EXPECT_FALSE(TADManager::Instance->adsIncentCallBack.Contains(&Shop()));
        EXPECT_NE(TADManager::Instance->adType, AdType::Unlock);
        EXPECT_EQ(TGameData::Instance->TSelectBall(), 0);
    }
}

TEST_F(ShopTest, ClickingTheBallInUseSelectsItAgain) {
    Boot();
    OpenShop();
    // Written straight to the store, behind the game's back. If a click on the ball in use were
    // skipped as needless, the 99 would remain.
    kel::Prefs::SetInt("tSelectBall", 99);  // so the write shows
    kel::SceneObject* before = TMap::Instance->ball->Model();
    kel::SceneObject* label = Item(0)->FindDescendant("Label");
    // A false label shows whether the click really refreshes the text, which would otherwise read
    // "In use" either way.
    label->GetComponent<kel::Text>()->text = "stale";
    ClickItem(0);
    EXPECT_EQ(kel::Prefs::GetInt("tSelectBall", -1), 0);
    EXPECT_NE(TMap::Instance->ball->Model(), before) << "the model is loaded again";
    EXPECT_EQ(LabelOf(0), "In use");
}

TEST_F(ShopTest, ClickingAnOwnedBallMovesInUseToItAndPutsItInTheBall) {
    Boot();
    OpenShop();
    ClickItem(5);
    EXPECT_EQ(TGameData::Instance->TSelectBall(), 5);
    EXPECT_EQ(kel::Prefs::GetInt("tSelectBall", -1), 5);
    EXPECT_EQ(LabelOf(5), "In use");
    // Only one ball may be in use, so the old one's label has to change in the same click.
    EXPECT_EQ(LabelOf(0), "Use");
    EXPECT_EQ(TMap::Instance->ball->Model()->name, "ball5");
    // The model has its new name at once; its scale is checked after a frame has run.
    Step();
    // Made five times larger for the shop's 0.2, the model is brought back to size in the ball.
    EXPECT_EQ(TMap::Instance->ball->Model()->transform.LocalScale(), glm::vec3(0.2f));
}

TEST_F(ShopTest, WatchedVideoUnlocksStoresAndSelectsBallNine) {
    Boot();
    // The shop asks whether a video is ready during the click, so the answer must be in place
    // before it.
    sdk->answers["adsIncentivizedAdReady"] = "1";
    OpenShop();
    std::string before = kel::Prefs::GetString("playeritem", "");
    // Drops the sounds made while opening, so that the list below holds the click's alone.
    fresh->audio->Clear();
    ClickItem(9);
    EXPECT_EQ(fresh->audio->ClipNames(), std::vector<std::string>{"button"}) << "every press sounds";
    EXPECT_EQ(VideoRequests(), 1);
    EXPECT_EQ(TADManager::Instance->adType, AdType::Unlock);
    // Asking for the video gives nothing yet; the ball is owned only once the result arrives.
    EXPECT_FALSE(Owns(9));
    VideoResult("1");
    EXPECT_TRUE(Owns(9));
    EXPECT_EQ(fresh->audio->ClipNames().back(), "coin") << "an unlock pays out";
    // The store must hold the encoded form of the list in memory, and the next check makes sure it
    // was written by this unlock and not left from before.
    EXPECT_EQ(kel::Prefs::GetString("playeritem", ""), TGameData::EncodePlayerItems(TGameData::Instance->playeritem));
    EXPECT_NE(kel::Prefs::GetString("playeritem", ""), before);
    // New balls are added at the end of the list.
    EXPECT_EQ(TGameData::Instance->playeritem.back(), 9);
    EXPECT_EQ(TGameData::Instance->TSelectBall(), 9);
    EXPECT_EQ(kel::Prefs::GetInt("tSelectBall", -1), 9);
    EXPECT_EQ(LabelOf(9), "In use");
    EXPECT_EQ(LabelOf(0), "Use");
    EXPECT_EQ(MaterialOf(Item(9)), TiaoTiaoColorManager::Instance->BallMaterila);
    EXPECT_EQ(TMap::Instance->ball->Model()->name, "ball9");
    EXPECT_TRUE(TADManager::Instance->adsIncentCallBack.Empty()) << "the shop's handler has left";
}

// Ball 8 says "watch a video" like the balls above it, and no login day gives
// it, so it unlocks the same way.
TEST_F(ShopTest, BallEightUnlocksByVideoLikeTheBallsAboveIt) {
    Boot();
    sdk->answers["adsIncentivizedAdReady"] = "1";
    OpenShop();
    EXPECT_EQ(LabelOf(8), "Watch a video to unlock");
    ClickItem(8);
    // Stops here if no video was asked for, since the result sent next would then have nothing to
    // answer.
    ASSERT_EQ(VideoRequests(), 1);
    VideoResult("1");
    EXPECT_TRUE(Owns(8));
    EXPECT_EQ(TGameData::Instance->TSelectBall(), 8);
    EXPECT_EQ(LabelOf(8), "In use");
}

// One way for a video to end without a reward, with the number of show requests it should cause.
struct UnwatchedVideo {
    const char* name;
    const char* ready;   // the SDK's readiness answer
    const char* result;  // sent after the request; nullptr: only what the bridge answers itself
    int requests;        // videos the SDK is asked to show
};

class UnwatchedVideoTest : public ShopWorld, public ::testing::WithParamInterface<UnwatchedVideo> {};

TEST_P(UnwatchedVideoTest, LeavesTheBallLockedAndTheHandlerGone) {
    const UnwatchedVideo& c = GetParam();
    Boot();
    sdk->answers["adsIncentivizedAdReady"] = c.ready;
    OpenShop();
    std::string stored = kel::Prefs::GetString("playeritem", "");
    ClickItem(10);
    // With no video ready the request fails within the click itself, so there is no later result
    // to send.
    if (c.result) VideoResult(c.result);
    EXPECT_EQ(VideoRequests(), c.requests);
    EXPECT_FALSE(Owns(10));
    // Neither the owned list nor the selection may change in the store, and no coin sound may
    // suggest a reward.
    EXPECT_EQ(kel::Prefs::GetString("playeritem", ""), stored);
    EXPECT_EQ(TGameData::Instance->TSelectBall(), 0);
    EXPECT_EQ(std::ranges::count(fresh->audio->ClipNames(), "coin"), 0);
    EXPECT_EQ(LabelOf(10), "Watch a video to unlock");
    // The handler must leave after a failure as well, or a later result could reach a shop that is
    // no longer waiting.
    EXPECT_TRUE(TADManager::Instance->adsIncentCallBack.Empty());
}

// The case name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Shop, UnwatchedVideoTest,
                         ::testing::Values(UnwatchedVideo{"Skipped", "1", "0", 1},
                                           UnwatchedVideo{"NotReadyFailsInsideTheClick", "0", nullptr, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, AResultForAReviveIsLeftAloneAndTheShopKeepsWaiting) {
    Boot();
    sdk->answers["adsIncentivizedAdReady"] = "1";
    OpenShop();
    ClickItem(9);
    // Results carry no sender, so adType alone tells whose answer has come. The shop must neither
    // act on another's result nor unsubscribe because of it.
    TADManager::Instance->adType = AdType::relife;  // a revive was asked for since
    VideoResult("1");
    EXPECT_FALSE(Owns(9));
    EXPECT_FALSE(TADManager::Instance->adsIncentCallBack.Empty()) << "the shop's handler stays";
    // Its own answer still gets through later.
    TADManager::Instance->adType = AdType::Unlock;
    VideoResult("1");
    EXPECT_TRUE(Owns(9));
}

TEST_F(ShopTest, ASuccessForABallAlreadyOwnedChangesNothing) {
    Boot();
    OpenShop();
    // Set by hand, because a click on an owned ball would select it and never reach the unlock
    // path.
    Shop().itemUnlock = 5;
    std::vector<int> owned = TGameData::Instance->playeritem;
    Shop().UnLockItem();
    EXPECT_EQ(TGameData::Instance->playeritem, owned);
    // Ball 5 is not selected either: a repeated success must not take the player's current ball
    // away.
    EXPECT_EQ(TGameData::Instance->TSelectBall(), 0);
}

TEST_F(ShopTest, OpeningClosingAndOpeningAgainLeavesOneItemPerBall) {
    Boot();
    OpenShop();
    CloseShop();
    EXPECT_FALSE(Shop().Object().ActiveSelf());
    // Closing empties the list as well as the grid, so no pointers to removed items are left for
    // the next opening.
    EXPECT_TRUE(Shop().lst.empty());
    EXPECT_EQ(Shop().grid->ChildCount(), 0u);
    OpenShop();
    EXPECT_EQ(Shop().lst.size(), 12u);
    // The grid is counted after a frame, when items that were destroyed have gone.
    Step();
    EXPECT_EQ(Shop().grid->ChildCount(), 12u);
    // Opened again without a close (a stray second press): still one item per ball.
    Shop().LoadItem();
    Step();
    EXPECT_EQ(Shop().grid->ChildCount(), 12u);
    for (int id = 0; id < 12; ++id) EXPECT_EQ(Item(id)->name, std::to_string(id));
}

TEST_F(ShopTest, TheShopShowsTheStoredStateOfTheMomentItOpens) {
    Boot();
    OpenShop();
    CloseShop();
    // Changed while the shop is closed, so the labels can only be right if opening reads the state
    // afresh instead of showing the items from last time.
    TGameData::Instance->AddBalls(11);
    TGameData::Instance->TSelectBall(11);
    OpenShop();
    EXPECT_EQ(LabelOf(11), "In use");
    EXPECT_EQ(LabelOf(0), "Use");
}

}  // namespace
}  // namespace shoptest
