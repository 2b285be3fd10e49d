#include "src/ui/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "src/game/GameData.h"
#include "src/game/GameEvents.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "src/push/XPush.h"
#include "src/sdk/SdkHelper.h"
#include "src/ui/TUIGameIn.h"
#include "src/ui/TUIGameOver.h"
#include "src/ui/TUIShop.h"

UIManager* UIManager::Instance = nullptr;

namespace {

void Hide(kel::SceneObject* obj) {
    if (obj) obj->SetActive(false);
}

}  // namespace

// The panels follow the game manager's decisions (GameEvents); leaving them
// is automatic when this behaviour goes.
void UIManager::OnCreate() {
    Instance = this;
    GameEvents::Started.Add(this, [this] { StarGame(); });
    GameEvents::Over.Add(this, [this] { GameOver(); });
    GameEvents::Revived.Add(this, [this] {
        if (GameOverPanel) {
            GameOverPanel->Close();  // the revive offer is over
            Hide(&GameOverPanel->Object());
        }
        Hide(ButtonsPanel);
    });
    GameEvents::ScoreChanged.Add(this, [this] {
        if (InGamePanel) InGamePanel->UpdateScore();
    });
    GameEvents::WentHome.Add(this, [this] {
        if (InGamePanel) InGamePanel->SetBestScore();
    });
    GameEvents::LeveledUp.Add(this, [this] {
        if (LevelUpPanel) LevelUpPanel->SetActive(true);
    });
}

void UIManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    LeaveAllActions();  // no decision reaches panels on their way out
}

void UIManager::Start() { ShowSoundIcons(); }

void UIManager::Update() {
    if (kel::Input::BackPressedThisFrame()) OnBack();
}

namespace {

bool Shown(const kel::SceneObject* obj) { return obj && obj->ActiveInHierarchy(); }

// A panel's own back button, clicked as a tap on it would.
void ClickBack(const kel::SceneObject& panel, const char* name) {
    kel::SceneObject* back = panel.FindChild(name);
    if (auto* button = back ? back->GetComponent<kel::Button>() : nullptr) button->Click();
}

}  // namespace

void UIManager::OnBack() {
    // The settings lie over every screen, the menu row too: they close first.
    if (kel::SceneObject* settings = Object().FindChild("ComfortPanel"); Shown(settings)) {
        ClickBack(*settings, "ComfortBack");
        return;
    }
    if (ShopPanel && Shown(&ShopPanel->Object())) {
        ClickBack(ShopPanel->Object(), "back");
        return;
    }
    XPush* push = kel::InstanceOf<XPush>();
    if (push && Shown(push->pushgo)) {
        push->OnClose();
        return;
    }
    if (GameOverPanel && Shown(&GameOverPanel->Object())) {
        if (GameOverPanel->home && Shown(&GameOverPanel->home->Object())) GameOverPanel->home->Click();
        return;  // the revive offer stands until it is taken or runs out
    }
    if (Shown(StartPanel) && !Shown(LevelUpPanel)) kel::Quit();
}

// Without the boot scene's GameData there is no stored flag: sound is on.
void UIManager::ShowSoundIcons() {
    GameData* data = kel::InstanceOf<GameData>();
    bool on = !data || data->Sound();
    soundOn->SetActive(on);
    soundOff->SetActive(!on);
}

void UIManager::StarGame() {
    StartPanel->SetActive(false);
    ButtonsPanel->SetActive(false);
    // Replaces the best score shown until now with the running score and the current progress.
    InGamePanel->UpdateScore();
}

void UIManager::GameOver() {
    GameOverPanel->Object().SetActive(true);
    // Show chooses between the revive and home buttons, so it must run at each game over, not just
    // the first.
    GameOverPanel->Show();
    ButtonsPanel->SetActive(true);
}

void UIManager::OnClickSound() {
    if (GameData* data = kel::InstanceOf<GameData>()) data->Sound(!data->Sound());
    // Redrawn from the stored flag after the change, so icon and setting agree; without GameData
    // the click changes nothing and the icon stays on.
    ShowSoundIcons();
}

void UIManager::OnClickGood() {
    if (SdkHelper* sdk = kel::InstanceOf<SdkHelper>()) sdk->Good();
}

void UIManager::OnClickGameCenter() {
    if (SdkHelper* sdk = kel::InstanceOf<SdkHelper>()) sdk->GameCenter();
}

// Home reloads the scene at the end of the frame; until then this scene's
// panels show the best score and the buttons.
void UIManager::OnClickHome() {
    if (TiaoTiaoGameManager* game = kel::InstanceOf<TiaoTiaoGameManager>()) game->Home();
    InGamePanel->SetBestScore();
    ButtonsPanel->SetActive(true);
}

void UIManager::OnClickShop() {
    if (!ShopPanel) {
        kel::log::Info("OnClickShop: this scene has no shop panel");
        return;
    }
    ShopPanel->Object().SetActive(true);
    // Items are built anew at each opening, because closing the shop destroys them.
    ShopPanel->LoadItem();
}

void UIManager::OnClickLevelUp() {
    LevelUpPanel->SetActive(false);
    if (TiaoTiaoGameManager* game = kel::InstanceOf<TiaoTiaoGameManager>()) game->ReStartGame();
}
