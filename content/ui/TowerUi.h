#pragma once
// The tower scene's interface: one canvas (720×1280 reference) holding, back
// to front, the drag surface that turns the tower, the in-game panel, the
// start panel, the level-up panel, the game-over panel and the menu buttons.
// At load the start panel and the buttons show; game over and level-up wait
// hidden. Objects are named for the tests and the autoplay harness:
// "DragSurface", "StartPanel", "ButtonsPanel" ("SoundButton", "LikeButton",
// "GameCenterButton", "ShopButton"), "InGamePanel", "LevelUpPanel"
// ("ContinueButton"), "GameOverPanel" ("RelifeButton", "HomeButton").
namespace kel {
class Scene;
}

namespace content {

void BuildTowerUi(kel::Scene& scene);

}  // namespace content
