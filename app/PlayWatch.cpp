/*
 * Finds out what happened in the game by comparing its state with what the last look left behind,
 * and logs each change as an event. Observe first settles whether the scene was loaded anew, then
 * compares starts, rings, smashes, game over and level in turn, storing each new value only after
 * its comparison. The scene's part of the memory is reset at a new load, while the totals, level
 * and balls carry on.
 */
#include "app/PlayWatch.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/data/TGameData.h"
#include "src/game/TBall.h"
#include "src/game/TLevelManager.h"
#include "src/game/TMap.h"
#include "src/game/TiaoTiaoGameManager.h"

bool TowerReady() {
    if (!kel::IsLoaded<TGameData>() || !kel::IsLoaded<TLevelManager>() || !kel::IsLoaded<TiaoTiaoGameManager>() ||
        !kel::IsLoaded<TMap>())
        return false;
    TMap* map = kel::InstanceOf<TMap>();
    return map->ball && map->MapRoot();
}

namespace {

std::string Stamped(const std::string& what) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%.2fs] ", kel::Time::UnscaledSinceStart());
    return stamp + what;
}

}  // namespace

void PlayWatch::Report(const std::string& what) { kel::log::Info(Stamped(what)); }

// The line is stamped once, so the listener gets the same text and time as the log. Report leaves
// the listener out.
void PlayWatch::Event(const std::string& what) {
    std::string line = Stamped(what);
    kel::log::Info(line);
    if (heard) heard(line);
}

bool PlayWatch::Observe() {
    if (!TowerReady()) return false;
    TGameData& data = *kel::InstanceOf<TGameData>();
    if (!seenData_) {  // counts from before this run are not ours
        seenData_ = true;
        lastStartCount_ = data.TStartCount();
        lastLevel_ = data.TLevel();
        ballsOwned_ = data.playeritem.size();
        ballChosen_ = data.TSelectBall();
    }
    for (; ballsOwned_ < data.playeritem.size(); ++ballsOwned_)
        Event("ball " + std::to_string(data.playeritem[ballsOwned_]) + " unlocked");
    // Also follows the list when it gets shorter, so a later ball is reported again.
    ballsOwned_ = data.playeritem.size();
    if (data.TSelectBall() != ballChosen_) {
        ballChosen_ = data.TSelectBall();
        Event("ball " + std::to_string(ballChosen_) + " chosen");
    }
    // A fresh load of the tower: after a game over it is the way home.
    long long built = kel::Engine::Current() ? kel::Engine::Current()->ScenesBuilt() : 0;
    if (built != scene_.built) {
        // An unchanged level tells going home from a load that follows a level-up. The -1 of the
        // first look keeps the boot from counting.
        if (scene_.built >= 0 && scene_.gameOver && data.TLevel() == lastLevel_) {
            ++stats_.homes;
            Event("home");
        }
        scene_ = Scene{};
        scene_.built = built;
    }
    Scene& s = scene_;

    if (data.TStartCount() > lastStartCount_) {
        stats_.gamesStarted += data.TStartCount() - lastStartCount_;
        Event("game start, level " + std::to_string(kel::InstanceOf<TLevelManager>()->TCurrentLevel));
    }
    lastStartCount_ = data.TStartCount();

    int stage = kel::InstanceOf<TLevelManager>()->TCurrentStage;
    // Several rings may pass between two looks, so the score is counted back for each. With stage
    // 4 to 6, level 3 and score 12, ring 5 reports 12 - 1 * 3 = 9 and ring 6 reports 12.
    for (int passed = s.stage + 1; passed <= stage; ++passed) {
        ++stats_.ringsPassed;
        Event("ring passed, score " + std::to_string(data.TScore() - (stage - passed) * data.TLevel()));
    }
    s.stage = stage;
    stats_.maxScore = std::max(stats_.maxScore, data.TScore());

    bool levelUp = data.TLevel() > lastLevel_;
    int throwCount = kel::InstanceOf<TMap>()->ball->ThrowCount;
    // Three rings in one fall: the next contact smashed a ring (the End ring levels up instead).
    if (s.throwCount >= 3 && throwCount < s.throwCount && !levelUp) {
        ++stats_.smashes;
        Event("smash");
    }
    s.throwCount = throwCount;

    bool over = TiaoTiaoGameManager::IsGameOver;
    // started is still the value of the last look, as it is refreshed below, so a flag seen on the
    // first look at a new scene counts as neither game over nor revive.
    if (over && !s.gameOver && s.started) {
        ++stats_.gameOvers;
        Event("game over, score " + std::to_string(data.TScore()));
    } else if (!over && s.gameOver && s.started) {
        ++stats_.revives;
        Event("revive");
    }
    s.gameOver = over;
    s.started = kel::InstanceOf<TiaoTiaoGameManager>()->IsStarted();

    if (levelUp) {
        stats_.levelUps += data.TLevel() - lastLevel_;
        Event("level-up, level " + std::to_string(data.TLevel()));
    }
    lastLevel_ = data.TLevel();
    return true;
}
