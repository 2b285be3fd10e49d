#pragma once
// The autoplay player: a harness, not a game behaviour. Called before every
// frame (HeadlessRunner::beforeFrame), it reads the tower through the game's
// public fields and plays through engine/ui's Input as a person would: it
// presses on the drag surface, slides sideways over a few frames to bring
// the nearest safe gap under the ball (clear of deadly and moving pieces),
// and lets go; at a game over it presses revive when offered, else home; at
// a level-up it presses continue; an interstitial ad or the promotion on top
// it closes.
//
// `skill` below 1 makes it misjudge on purpose: with probability 1 - skill a
// turn aims at a random place or stops short, so deaths and revives happen.
//
// Each event is one log line with the simulated (unscaled) time, e.g.
// "[12.35s] ring passed, score 6".
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <glm/glm.hpp>

class TiaoRoad;
namespace kel {
class SceneObject;
}

struct AutoplaySettings {
    float skill = 1;                       // 0..1
    std::optional<int> levels;             // stop after this many level-ups
    unsigned long long seed = 20240611;    // the player's own misjudgements
};

// What the player saw, for the app's exit and the tests.
struct AutoplayStats {
    int gamesStarted = 0;
    int ringsPassed = 0;
    int smashes = 0;
    int gameOvers = 0;
    int revives = 0;
    int homes = 0;
    int levelUps = 0;
    int maxScore = 0;
};

class Autoplay {
public:
    explicit Autoplay(AutoplaySettings settings = {});
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Reads what the last frame left and injects this frame's input.
    void BeforeFrame();
    // The level-ups asked for are reached (never without `levels`).
    bool Done() const;
    // Done, or nothing is left to play: the tower ran out of rings.
    bool Finished() const;
    const AutoplayStats& Stats() const { return stats_; }

private:
    struct Scene;  // what the player tracks in one load of the tower scene

    void Observe();
    void Play();
    void Steer();
    void PlanFlight(TiaoRoad& ring);
    void NoteEmptyTower(bool empty);
    bool Misjudges();
    bool Reacted();
    void PressButton(const char* name);
    void PressButton(kel::SceneObject* button, const char* name);
    void Report(const std::string& what) const;

    void Press(glm::vec2 at);
    void MoveTo(glm::vec2 at);
    void Release();

    AutoplaySettings settings_;
    AutoplayStats stats_;
    std::mt19937_64 rng_;
    std::unique_ptr<Scene> scene_;
    // The pointer as injected for the coming frame.
    glm::vec2 pointer_{0, 0};
    bool pressed_ = false;
    bool dragging_ = false;
    bool seenData_ = false;
    int lastLevel_ = 0;
    int lastStartCount_ = 0;
    // The panel a press let go last frame should have taken away by reloading.
    std::string reloadPanel_;
    bool gaveUp_ = false;
};
