#pragma once
// The states of one game in the tower scene. Only declared: the flow itself is
// carried by the game manager's start flag, IsGameOver and the time scale.
enum class GameState : int { GameStart = 0, GameIn = 1, GamePause = 2, GameOver = 3 };
