#pragma once
// UIManager: the one behaviour that knows the tower scene's panels. It
// follows the game manager's decisions (src/game/GameEvents.h: a game start,
// a game over, a revive, the score, home, a level-up); the buttons of the
// panels call the OnClick handlers (bound by content, never called by code).
//
// Back (a phone's Back, Escape on a desktop) closes the shop or the
// promotion panel, is the game-over panel's Home once that shows, and on the
// start screen with nothing open leaves the game; during play, a revive offer
// or a level-up it does nothing, so no run is lost to a stray press.
//
// Order: OnCreate registers Instance; Start shows the sound icon that
// matches the stored flag. Every panel field is set by the scene; ShopPanel
// may be missing from a scene without the shop.
#include "engine/core/Behaviour.h"

namespace kel {
class SceneObject;
}
class TUIGameOver;
class TUIGameIn;
class TUIShop;

class UIManager final : public kel::Behaviour {
public:
    static UIManager* Instance;

    TUIGameOver* GameOverPanel = nullptr;
    kel::SceneObject* StartPanel = nullptr;
    TUIGameIn* InGamePanel = nullptr;
    kel::SceneObject* LevelUpPanel = nullptr;
    TUIShop* ShopPanel = nullptr;
    kel::SceneObject* ButtonsPanel = nullptr;
    kel::SceneObject* soundOn = nullptr;
    kel::SceneObject* soundOff = nullptr;

    // The first drag of the scene: only the in-game panel stays.
    void StarGame();
    // The ball hit a deadly piece: the game-over panel decides its offer.
    void GameOver();

    void OnClickSound();
    void OnClickGood();
    void OnClickGameCenter();
    void OnClickHome();
    void OnClickShop();
    void OnClickLevelUp();
    // What Back does now (see above); Update calls it on a press.
    void OnBack();

private:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ShowSoundIcons();
};
