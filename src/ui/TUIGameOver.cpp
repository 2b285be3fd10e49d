#include "src/ui/TUIGameOver.h"

#include <string>

#include "engine/core/Instance.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/data/TGameData.h"
#include "src/game/TLevelManager.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "src/localization/TiaoLocalizationManager.h"
#include "src/sdk/SdkHelper.h"
#include "src/sdk/TADManager.h"

namespace {

// The countdown ring always spans five seconds, whatever `count` says.
constexpr float kRingSeconds = 5;

std::string Localized(const char* key) {
    auto* table = kel::InstanceOf<TiaoLocalizationManager>();
    return table ? table->GetTiaoValue(key) : std::string();
}

}  // namespace

void TUIGameOver::Start() {
    home->onClick.Add(this, [this] { OnClick(); });
    relife->onClick.Add(this, [this] { OnClickRelife(); });
}

void TUIGameOver::Show() {
    ShowInsert = true;
    revivePressed_ = false;
    TGameData* data = kel::InstanceOf<TGameData>();
    SdkHelper* sdk = kel::InstanceOf<SdkHelper>();
    // Readiness is asked only of a player who has not revived yet.
    if (data && sdk && data->RelifeCount == 0 && sdk->adsIncentivizedAdReady()) {
        relife->Object().SetActive(true);
        // Starts the time afresh, since an earlier offer leaves its last value here.
        cust = 0;
        home->Object().SetActive(false);
        cutdown = true;
    } else {
        ShowHome();
    }
    WriteDone();
}

void TUIGameOver::ShowHome() {
    home->Object().SetActive(true);
    relife->Object().SetActive(false);
    if (SdkHelper* sdk = kel::InstanceOf<SdkHelper>()) sdk->adsInterstitialAd();
}

void TUIGameOver::WriteDone() {
    auto* levels = kel::InstanceOf<TLevelManager>();
    if (!levels) return;
    // Whole per cent, rounded down: 100 % only once the last ring is behind.
    int share = static_cast<int>(levels->LevelDone() * 100 + 1e-4f);
    dones->text = std::to_string(share) + "%" + Localized("done");
}

void TUIGameOver::Close() { cutdown = false; }

// Unscaled time: the game stands still at time scale 0 while this runs.
void TUIGameOver::Update() {
    if (!cutdown) return;
    cust += kel::Time::UnscaledDeltaTime();
    // With count at 5 and 2 seconds gone, the fill is (5 - 2) / 5 = 0.6.
    Tprogress->SetFillAmount((count - cust) / kRingSeconds);
    if (cust < kRingSeconds) return;
    relife->Object().SetActive(false);
    cutdown = false;
    // False once revive was pressed: the countdown goes on while the video is pending, so running
    // out then only hides the button, and CallBack decides what follows.
    if (ShowInsert) {
        home->Object().SetActive(true);
        if (SdkHelper* sdk = kel::InstanceOf<SdkHelper>()) sdk->adsInterstitialAd();
    }
}

void TUIGameOver::OnClickRelife() {
    if (revivePressed_) return;  // one video, one revive
    TGameData* data = kel::InstanceOf<TGameData>();
    TADManager* ads = kel::InstanceOf<TADManager>();
    SdkHelper* sdk = kel::InstanceOf<SdkHelper>();
    if (!data || !ads || !sdk) return;
    // Set only after all three managers were found, so a press that could not request a video does
    // not use up the offer.
    revivePressed_ = true;
    ShowInsert = false;
    // Counted at the press, not at the result; Show makes no further offer until OnClick sets it
    // back to zero.
    data->RelifeCount += 1;
    // Subscribe first: a video that is not ready answers inside the request.
    ads->adsIncentCallBack.Add(this, [this](const std::string& r) { CallBack(r); });
    ads->adType = AdType::relife;
    sdk->adsIncentivizedAd();
}

void TUIGameOver::CallBack(const std::string& result) {
    TADManager* ads = kel::InstanceOf<TADManager>();
    // Every handler hears every result, so one meant for another purpose must leave this panel and
    // its subscription as they are.
    if (!ads || ads->adType != AdType::relife) return;
    if (result == "1") {
        cutdown = false;
        if (TiaoTiaoGameManager* game = kel::InstanceOf<TiaoTiaoGameManager>()) game->ReLife();
    } else {
        // The video did not pay: the offer is over, no button that ignores presses.
        cutdown = false;
        ShowHome();
    }
    ads->adsIncentCallBack.Remove(this);
}

void TUIGameOver::OnClick() {
    if (TGameData* data = kel::InstanceOf<TGameData>()) data->RelifeCount = 0;
    // Stops Update from ending the offer, and asking for an interstitial, after the player has
    // already chosen home.
    cutdown = false;
    if (TiaoTiaoGameManager* game = kel::InstanceOf<TiaoTiaoGameManager>()) game->Home();
}
