#pragma once
// Watches a run through the game's public fields and writes one log line for
// each thing that happened, with the simulated (unscaled) time:
// "[12.35s] ring passed, score 6". The automatic player and a recorded or
// replayed run share it, so a replay writes the lines its recording wrote.
//
// Observe runs before each frame (it reads what the last frame left); it
// does nothing while the tower scene is not there.
#include <functional>
#include <string>

// What the watcher saw, for the app's exit and the tests.
struct PlayStats {
    int gamesStarted = 0;
    int ringsPassed = 0;
    int smashes = 0;
    int gameOvers = 0;
    int revives = 0;
    int homes = 0;
    int levelUps = 0;
    int maxScore = 0;
};

class PlayWatch {
public:
    // Reads the game; false while the tower is not there to read.
    bool Observe();
    const PlayStats& Stats() const { return stats_; }

    // The line as the log gets it, time first (the automatic player's own lines too).
    static void Report(const std::string& what);
    // Hears each line of what happened, as logged (a recorder, a replay).
    static inline std::function<void(const std::string&)> heard;

private:
    static void Event(const std::string& what);

    struct Scene {
        long long built = -1;  // the engine's count of built scenes at this load
        int stage = 1;
        int throwCount = 0;
        bool gameOver = false;
        bool started = false;
    };

    PlayStats stats_;
    Scene scene_;
    bool seenData_ = false;
    int lastLevel_ = 0;
    int lastStartCount_ = 0;
    std::size_t ballsOwned_ = 0;
    int ballChosen_ = 0;
};

// The tower's singletons are all loaded and its ball is there: asked every
// frame while the game boots, a wait, so nothing missing is logged.
bool TowerReady();
