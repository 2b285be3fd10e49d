#pragma once
// What the game manager has just decided, for the screens that show it
// (UIManager listens); the game's rules never reach a screen themselves, so
// src/game includes nothing of src/ui. Raised by TiaoTiaoGameManager and
// TiaoTiaoScoreManager at the moment they used to call the screens, with no
// listener the decision stands alone (a scene without its panels).
#include "engine/core/Action.h"

struct GameEvents {
    static kel::Action<> Started;       // the first drag of a game: the start panels go
    static kel::Action<> Over;          // the ball hit a deadly piece; time stands still
    static kel::Action<> Revived;       // the ball is back in play: the revive offer is over
    static kel::Action<> ScoreChanged;  // a ring was passed or smashed: the score and progress shown are due
    static kel::Action<> WentHome;      // back home: the best score shown is due
    static kel::Action<> LeveledUp;     // the level was raised: the level-up panel shows
};
