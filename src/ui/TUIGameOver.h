#pragma once
// TUIGameOver: the game-over panel. Show (called right after the panel is
// shown) tells how much of the level was done and makes at most one revive
// offer: while the player has not revived since going home and a rewarded
// video is ready, the revive button shows for `count` seconds of unscaled
// time (the game is paused at time scale 0) with the Tprogress ring
// emptying; otherwise, or when the offer runs out, the home button shows and
// an interstitial is requested.
//
// The revive button takes one press per offer. A video watched to the end
// ("1") revives the game and ends the countdown, so a later game over in the
// same scene never finishes a stale one; any other result shows home.
#include <string>

#include "engine/core/Behaviour.h"

namespace kel {
class Button;
class Image;
class Text;
}  // namespace kel

class TUIGameOver final : public kel::Behaviour {
public:
    kel::Image* Tprogress = nullptr;
    kel::Button* relife = nullptr;
    kel::Button* home = nullptr;
    kel::Text* dones = nullptr;
    bool ShowInsert = true;
    float count = 5.0f;
    float cust = 0;
    bool cutdown = false;

    void Show();
    void Close();
    void OnClickRelife();
    void OnClick();
    void CallBack(const std::string& result);

private:
    void Start() override;
    void Update() override;
    void ShowHome();
    void WriteDone();

    bool revivePressed_ = false;  // the current offer's one press is used
};
