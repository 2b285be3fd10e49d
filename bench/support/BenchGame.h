#pragma once
// The real tower scene booted as the game boots it, headless, with no audio
// backend and no drawing, for the benchmarks that time or count its frames.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiSystem.h"
#include "src/game/TBall.h"
#include "src/game/TMap.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "shared/TowerProbe.h"
#include "shared/GameWorld.h"

namespace benchgame {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFallBottom = -50.0f;  // below the last ring of a level-1 tower

struct BenchGame : gametest::GameWorld {
    // sdk: the bridge the game talks to (the tests' recording double when none);
    // storeInMemory: the preferences in memory instead of a file.
    explicit BenchGame(int level = 1, std::unique_ptr<kel::NativeBridge> sdk = nullptr, bool storeInMemory = false)
        : GameWorld(WithBridge(std::move(sdk), storeInMemory)) {
        kel::resources::Clear();
        kel::Random::Seed(5);
        kel::Screen::SetSize(720, 1280);
        kel::Prefs::SetInt("tLevel", level);
        if (!Boot()) {
            std::fprintf(stderr, "the tower scene never started\n");
            std::abort();
        }
    }
    static Setup WithBridge(std::unique_ptr<kel::NativeBridge> sdk, bool storeInMemory) {
        Setup setup = WithUi();
        setup.bridge = std::move(sdk);
        setup.storeInMemory = storeInMemory;
        return setup;
    }
    void Frame() { engine->Frame(kFrame); }
    TBall& Ball() { return *TMap::Instance->ball; }
};

// A whole level standing, every gap under the ball: the ball falls through
// all of it onto the last ring.
inline void StandTowerForFall() {
    for (int i = 0; i < 30; ++i) TMap::Instance->TiaoCreateMapNext();
    for (TiaoRoad* ring : gametest::Rings())
        if (int k = gametest::FindPosition(*ring, gametest::Under::Gap); k >= 0) gametest::AlignUnderBall(*ring, k);
}

// The ball back on top, at rest, for the next fall.
inline void PutBallOnTop(BenchGame& game) {
    game.Ball().GetTransform().SetPosition({0, 1.2f, -1.5f});
    game.Ball().BallRB->SetVelocity({0, 0, 0});
}

inline bool FallIsOver(BenchGame& game) {
    return game.Ball().GetTransform().Position().y < kFallBottom && !game.Ball().IsFly;
}

}  // namespace benchgame
