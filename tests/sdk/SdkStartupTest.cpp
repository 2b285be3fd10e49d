// Start-up of the bridge and the banner's schedule, on scaled time.
#include <gmock/gmock.h>

#include "engine/core/Messages.h"
#include "engine/core/Time.h"
#include "tests/sdk/SdkTest.h"

namespace sdktest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Moves game time forward with the runner and checks at which moments the bridge calls the SDK. A
// new bridge sends init and initAD after 1 second and adsBanner after 5. A banner close sends its
// event at once and starts a countdown of 300 seconds, and all of these run on scaled time. Tests
// about later behaviour first run 6 seconds and discard the start-up calls with Take().
const SdkCall kBannerEventCall = Void("EventStatic", "ID_banner", "banner;Banner关闭");

TEST_F(SdkTest, StartsTheSdkAfterOneSecondAndAsksForTheBannerAfterFive) {
    // Each moment is checked from both sides, 0.1 s away, which leaves room for the length of a
    // frame: 0.9 and 1.1 s around the first, 4.9 and 5.1 s around the second.
    runner->RunFor(0.9);
    EXPECT_THAT(bridge->Take(), IsEmpty());
    runner->RunFor(0.2);
    EXPECT_THAT(bridge->Take(), ElementsAre(Void("init"), Void("initAD")));
    EXPECT_THAT(log.Infos(), ElementsAre("init:", "initAD:"));
    runner->RunFor(3.8);
    EXPECT_THAT(bridge->Take(), IsEmpty());
    runner->RunFor(0.2);
    EXPECT_THAT(bridge->Take(), ElementsAre(Void("adsBanner")));
    // The start-up request is made once; without a close, nothing asks for the banner again.
    runner->RunFor(60);
    EXPECT_THAT(bridge->Take(), IsEmpty());
}

TEST_F(SdkTest, StartUpStandsStillWhileTimeScaleIsZero) {
    kel::Time::SetTimeScale(0);
    runner->RunFor(30);
    EXPECT_THAT(bridge->Take(), IsEmpty());
    kel::Time::SetTimeScale(1);
    // The 30 seconds at scale zero counted for nothing, so the full first second is still to run.
    runner->RunFor(1.1);
    EXPECT_THAT(bridge->Take(), ElementsAre(Void("init"), Void("initAD")));
    runner->RunFor(4);
    EXPECT_THAT(bridge->Take(), ElementsAre(Void("adsBanner")));
}

TEST_F(SdkTest, EachBannerCloseAsksAgainThreeHundredSecondsAfterIt) {
    runner->RunFor(6);
    bridge->Take();
    Receive("adsBannerHide|1");
    EXPECT_THAT(bridge->Take(), ElementsAre(kBannerEventCall));
    runner->RunFor(100);
    Receive("adsBannerHide|1");
    EXPECT_THAT(bridge->Take(), ElementsAre(kBannerEventCall));

    runner->RunFor(199.8);  // 299.8 s after the first close
    EXPECT_THAT(bridge->Take(), IsEmpty());
    runner->RunFor(0.4);
    EXPECT_THAT(bridge->Take(), ElementsAre(Void("adsBanner")));
    // The clock stands 300.2 s after the first close, which is 200.2 s after the second; 99.6 more
    // make 299.8.
    runner->RunFor(99.6);  // 299.8 s after the second
    EXPECT_THAT(bridge->Take(), IsEmpty());
    runner->RunFor(0.4);
    EXPECT_THAT(bridge->Take(), ElementsAre(Void("adsBanner")));
}

// Each close the SDK reports starts a countdown, but a flood of them keeps only
// the latest few waiting: memory and frame time stay flat. (Equal messages in
// one frame are one close: here each differs in the value the close ignores.)
TEST_F(SdkTest, AFloodOfBannerClosesKeepsOnlyTheLatestCountdowns) {
    runner->RunFor(6);
    bridge->Take();
    for (int i = 0; i < 5000; ++i) kel::SendMessage("SdkHelper", "SDKCallApp", "adsBannerHide|" + std::to_string(i));
    runner->Step();
    runner->RunFor(100);
    Receive("adsBannerHide|1");
    bridge->Take();
    runner->RunFor(200.5);
    std::vector<SdkCall> calls = bridge->Take();
    EXPECT_EQ(calls.size(), SdkHelper::kMaxPendingBanners - 1);
    EXPECT_THAT(calls, ::testing::Each(Void("adsBanner")));
    runner->RunFor(100);
    EXPECT_THAT(bridge->Take(), ElementsAre(Void("adsBanner"))) << "the latest close still asks 300 s after it";
}

TEST_F(SdkTest, BannerCountdownsPauseWithTheGame) {
    runner->RunFor(6);
    bridge->Take();
    Receive("adsBannerHide|1");
    bridge->Take();
    runner->RunFor(200);
    kel::Time::SetTimeScale(0);
    runner->RunFor(500);
    EXPECT_THAT(bridge->Take(), IsEmpty());
    kel::Time::SetTimeScale(1);
    // 200 s before the pause and 100.5 s after it make 300.5 s of scaled time; the 500 s between
    // do not count.
    runner->RunFor(100.5);
    EXPECT_THAT(bridge->Take(), ElementsAre(Void("adsBanner")));
}

TEST_F(SdkTest, EveryBannerStartIsARoutineOfItsOwn) {
    runner->RunFor(6);
    bridge->Take();
    sdk->adsBanner();
    runner->RunFor(1);
    sdk->adsBanner();
    // The first start is now 5.2 s old and the second 4.2 s, so one request is due. A second start
    // that restarted or replaced the first would send nothing yet.
    runner->RunFor(4.2);
    EXPECT_THAT(bridge->Take(), ElementsAre(Void("adsBanner")));
    runner->RunFor(1);
    EXPECT_THAT(bridge->Take(), ElementsAre(Void("adsBanner")));
}

TEST_F(SdkTest, PendingRequestsDieWithTheBridgeAndInstanceNeverDangles) {
    kel::SceneObject* first = &sdk->Object();
    // The newest bridge takes over Instance as soon as it is created.
    SdkHelper* second = kel::CreateObject("Bridge")->AddComponent<SdkHelper>();
    EXPECT_EQ(SdkHelper::Instance, second);

    // Destroyed before its first second is over, so its init must never be sent. The object goes
    // during the Step that follows.
    kel::Destroy(first);
    runner->Step();
    EXPECT_EQ(SdkHelper::Instance, second);  // the newer bridge stays registered
    runner->RunFor(6);
    // Only the surviving bridge's start-up reaches the SDK.
    EXPECT_THAT(bridge->Take(), ElementsAre(Void("init"), Void("initAD"), Void("adsBanner")));

    kel::Destroy(&second->Object());
    runner->Step();
    // Once the registered bridge itself is gone, Instance must be null and not point at freed
    // memory.
    EXPECT_EQ(SdkHelper::Instance, nullptr);
}

}  // namespace
}  // namespace sdktest
