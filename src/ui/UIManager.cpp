#include "src/ui/UIManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "src/game/GameData.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "src/sdk/SdkHelper.h"
#include "src/ui/TUIGameIn.h"
#include "src/ui/TUIGameOver.h"
#include "src/ui/TUIShop.h"

UIManager* UIManager::Instance = nullptr;

void UIManager::OnCreate() { Instance = this; }

void UIManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UIManager::Start() { ShowSoundIcons(); }

void UIManager::ShowSoundIcons() {
    bool on = GameData::Instance->Sound();
    soundOn->SetActive(on);
    soundOff->SetActive(!on);
}

void UIManager::StarGame() {
    StartPanel->SetActive(false);
    ButtonsPanel->SetActive(false);
    InGamePanel->UpdateScore();
}

void UIManager::GameOver() {
    GameOverPanel->Object().SetActive(true);
    GameOverPanel->Show();
    ButtonsPanel->SetActive(true);
}

void UIManager::OnClickSound() {
    GameData::Instance->Sound(!GameData::Instance->Sound());
    ShowSoundIcons();
}

void UIManager::OnClickGood() { SdkHelper::Instance->Good(); }

void UIManager::OnClickGameCenter() { SdkHelper::Instance->GameCenter(); }

// Home reloads the scene at the end of the frame; until then this scene's
// panels show the best score and the buttons.
void UIManager::OnClickHome() {
    TiaoTiaoGameManager::Instance->Home();
    InGamePanel->SetBestScore();
    ButtonsPanel->SetActive(true);
}

void UIManager::OnClickShop() {
    if (!ShopPanel) {
        kel::log::Info("OnClickShop: this scene has no shop panel");
        return;
    }
    ShopPanel->Object().SetActive(true);
    ShopPanel->LoadItem();
}

void UIManager::OnClickLevelUp() {
    LevelUpPanel->SetActive(false);
    TiaoTiaoGameManager::Instance->ReStartGame();
}
