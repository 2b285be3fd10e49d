// Advertising requests and the rewarded-video protocol with its subscribers.
#include <gmock/gmock.h>

#include <functional>

#include "tests/sdk/SdkTest.h"

namespace sdktest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Checks which calls an ad request sends to the SDK and how a rewarded video's result finds its
// way back to the panel that asked. A request first asks whether a video is ready; with Debug off,
// any answer but "1" fails it at once, while "1" shows the video and records an event. The result
// comes later through Receive and goes to all subscribers, of which only a panel whose purpose
// matches the latest request acts. These constants are the calls of that exchange in the order
// they are sent.
const SdkCall kReadyQuestion = Ask("adsIncentivizedAdReady");
const SdkCall kShowVideo = Void("adsIncentivizedAd");
const SdkCall kVideoEvent = Void("EventStatic", "ID_adshipin", "adshipin;ad\uFF1A奖励视屏");

TEST_F(SdkTest, AnyAnswerButOneMeansNoRewardedVideoAndFailsTheRequestAtOnce) {
    Requester* panel = AddRequester(AdType::relife);
    for (const std::string answer : {"0", "", "true", " 1", "1 ", "01", "yes"}) {
        SCOPED_TRACE("answer '" + answer + "'");
        bridge->answers["adsIncentivizedAdReady"] = answer;
        // The same panel serves all the answers, so the result of the last round has to go.
        panel->acted.clear();
        EXPECT_FALSE(sdk->adsIncentivizedAdReady());
        panel->Request();
        // The failure arrives inside the request; nothing is shown or recorded.
        EXPECT_THAT(panel->acted, ElementsAre("0"));
        // One question comes from the direct check and one from the request.
        EXPECT_THAT(bridge->Take(), ElementsAre(kReadyQuestion, kReadyQuestion));
    }
}

TEST_F(SdkTest, AReadyVideoIsShownAndRecordedAndItsResultWaitsForTheSdk) {
    bridge->answers["adsIncentivizedAdReady"] = "1";
    Requester* panel = AddRequester(AdType::relife);
    panel->Request();
    EXPECT_THAT(bridge->Take(), ElementsAre(kReadyQuestion, kShowVideo, kVideoEvent));
    // Ten frames without word from the SDK must not produce a result.
    runner->Step(10);
    EXPECT_THAT(panel->acted, IsEmpty());
    Receive("adsIncentivizedAd|1");
    EXPECT_THAT(panel->acted, ElementsAre("1"));
    // Having acted on its result, the panel has taken itself off the callback.
    EXPECT_TRUE(ads->adsIncentCallBack.Empty());
}

TEST_F(SdkTest, AResultReachesEverySubscriberButOnlyTheOneWhosePurposeMatchesActsAndLeaves) {
    bridge->answers["adsIncentivizedAdReady"] = "1";
    Requester* shop = AddRequester(AdType::Unlock);
    Requester* gameOver = AddRequester(AdType::relife);
    shop->Request();
    gameOver->Request();  // the later request decides the purpose
    Receive("adsIncentivizedAd|1");

    // seen counts the results delivered to a panel, while acted holds only those it took as its
    // own.
    EXPECT_EQ(shop->seen, 1);
    EXPECT_THAT(shop->acted, IsEmpty());
    EXPECT_EQ(gameOver->seen, 1);
    EXPECT_THAT(gameOver->acted, ElementsAre("1"));
    // Only the shop is left, because its purpose did not match and so it did not unsubscribe.
    EXPECT_EQ(ads->adsIncentCallBack.Count(), 1u);
    EXPECT_TRUE(ads->adsIncentCallBack.Contains(shop));
    EXPECT_EQ(ads->adType, AdType::relife);  // kept until the next request

    // The purpose is still relife, so this second result reaches the shop but again means nothing
    // to it.
    Receive("adsIncentivizedAd|1");
    EXPECT_EQ(shop->seen, 2);
    EXPECT_THAT(shop->acted, IsEmpty());
}

TEST_F(SdkTest, AResultWithNobodySubscribedIsDropped) {
    Receive("adsIncentivizedAd|1");
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(SdkTest, AResultWithoutTheAdManagerIsDroppedWithAnError) {
    kel::Destroy(&ads->Object());
    // A frame passes so that the ad manager is gone when the result arrives.
    runner->Step();
    Receive("adsIncentivizedAd|1");
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("TADManager")));
}

TEST_F(SdkTest, DebugDeliversTheRewardAtOnceButStillAsksShowsAndRecords) {
    gameData->Debug = true;
    // With this answer, only Debug can make the video count as ready.
    bridge->answers["adsIncentivizedAdReady"] = "0";
    kel::ActionOwner listener;
    std::vector<std::string> results;
    ads->adsIncentCallBack.Add(&listener, [&](const std::string& r) { results.push_back(r); });
    Requester* panel = AddRequester(AdType::relife);

    EXPECT_TRUE(sdk->adsIncentivizedAdReady());
    // Discards the question asked by the check above, so that the list below holds the request's
    // calls alone.
    bridge->Take();
    panel->Request();
    EXPECT_THAT(panel->acted, ElementsAre("1"));  // before the request returned
    EXPECT_THAT(bridge->Take(), ElementsAre(kReadyQuestion, kShowVideo, kVideoEvent));

    Receive("adsIncentivizedAd|1");  // the SDK's own answer is handed on as well
    // Unlike the panel, this listener does not leave after a result. It gets one "1" from Debug
    // and another from the SDK.
    EXPECT_THAT(results, ElementsAre("1", "1"));
}

TEST_F(SdkTest, WithoutAnSdkAndDebugOffTheVideoFailsAndOnlyLogLinesAreLeft) {
    kel::Service<kel::NativeBridge>::Install(nullptr);
    Requester* panel = AddRequester(AdType::Unlock);
    panel->Request();
    EXPECT_THAT(panel->acted, ElementsAre("0"));
    EXPECT_THAT(log.Infos(), ElementsAre("not find func"));
}

// Debug stays on throughout, yet the SDK's answer alone decides here, unlike for the rewarded
// video.
TEST_F(SdkTest, APlainVideoIsReadyOnlyForOneWhateverDebugSays) {
    gameData->Debug = true;
    for (const auto& [answer, ready] : std::vector<std::pair<std::string, bool>>{
             {"1", true}, {"0", false}, {"", false}, {" 1", false}, {"true", false}}) {
        bridge->answers["adsVideoAdReady"] = answer;
        EXPECT_EQ(sdk->adsVideoAdReady(), ready) << "answer '" << answer << "'";
    }
}

TEST_F(SdkTest, APlainVideoThatIsNotReadyEndsInItsOwnResultWithNoEffect) {
    bridge->answers["adsVideoAdReady"] = "0";
    kel::ActionOwner listener;
    int rewarded = 0;
    ads->adsIncentCallBack.Add(&listener, [&](const std::string&) { ++rewarded; });
    sdk->adsVideoAd();
    bridge->answers["adsVideoAdReady"] = "1";
    sdk->adsVideoAd();
    // The calls are read once after both requests, so each request accounts for one question.
    EXPECT_THAT(bridge->Take(), ElementsAre(Ask("adsVideoAdReady"), Ask("adsVideoAdReady")));
    EXPECT_EQ(rewarded, 0);
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(SdkTest, EachRequestSendsItsOwnNameAndTheInterstitialAlsoItsEvent) {
    struct Case {
        std::function<void(SdkHelper&)> request;
        std::vector<SdkCall> sent;
    };
    const std::vector<Case> cases = {
        {[](SdkHelper& s) { s.adsInterstitialAd(); },
         {Void("adsInterstitialAd"), Void("EventStatic", "ID_adchaping", "adchaping;ad\uFF1A插屏弹出")}},
        {[](SdkHelper& s) { s.adsBannerHide(); }, {Void("adsBannerHide")}},
        {[](SdkHelper& s) { s.adsVideoAdFetch(); }, {Void("adsVideoAdFetch")}},
        {[](SdkHelper& s) { s.adsIncentivizedAdFetch(); }, {Void("adsIncentivizedAdFetch")}},
        {[](SdkHelper& s) { s.adsNativeHide(); }, {Void("adsNativeHide")}},
    };
    for (const Case& c : cases) {
        c.request(*sdk);
        // Emptying the list each time keeps the calls of one case out of the next. The first
        // argument of the first expected call names the case on failure.
        EXPECT_EQ(bridge->Take(), c.sent) << c.sent.front().args[0];
    }
}

}  // namespace
}  // namespace sdktest
