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
// With visitShop it first opens the shop from the start screen, presses the
// first ball a video unlocks (else the last one) and, once that is settled,
// goes back.
//
// `skill` below 1 makes it misjudge on purpose: with probability 1 - skill a
// turn aims at a random place or stops short, so deaths and revives happen.
// After six flights over one ring it takes care, whatever its skill.
//
// What happened is logged by its PlayWatch ("[12.35s] ring passed, score 6").
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/PlayWatch.h"

class TiaoRoad;
namespace kel {
class SceneObject;
}

struct AutoplaySettings {
    float skill = 1;                       // 0..1
    std::optional<int> levels;             // stop after this many level-ups
    unsigned long long seed = 20240611;    // the player's own misjudgements
    bool visitShop = false;                // before the first game: open the shop, try a ball, come back
};

using AutoplayStats = PlayStats;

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
    const AutoplayStats& Stats() const { return watch_.Stats(); }

private:
    struct Scene;  // what the player tracks in one load of the tower scene

    void Observe();
    void Play();
    void Steer();
    bool VisitShop();
    void PlanFlight(TiaoRoad& ring);
    void NoteEmptyTower(bool empty);
    bool Misjudges();
    bool Reacted();
    void PressButton(const char* name);
    void PressButton(kel::SceneObject* button, const char* name);

    void Press(glm::vec2 at);
    void MoveTo(glm::vec2 at);
    void Release();

    AutoplaySettings settings_;
    PlayWatch watch_;
    std::mt19937_64 rng_;
    std::unique_ptr<Scene> scene_;
    std::vector<TiaoRoad*> rings_;  // standing now, kept for its room
    // The pointer as injected for the coming frame.
    glm::vec2 pointer_{0, 0};
    bool pressed_ = false;
    bool dragging_ = false;
    bool reachedSaid_ = false;
    enum class ShopVisit { Ahead, Opening, Trying, Leaving, Done };
    ShopVisit shop_ = ShopVisit::Ahead;
    double shopSince_ = 0;
    // The panel a press let go last frame should have taken away by reloading.
    std::string reloadPanel_;
    bool gaveUp_ = false;
};
