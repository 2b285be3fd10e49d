#pragma once
// TLevelManager: the counters of the level being played in this tower scene.
// At creation it registers Instance and copies the stored level, so the player
// data must be loaded before the tower scene is built. A reload makes a fresh
// one: the counters start again from their defaults.
#include "engine/core/Behaviour.h"

class TLevelManager final : public kel::Behaviour {
public:
    static TLevelManager* Instance;

    int TCurrentLevel = 1;  // the stored level, read at creation
    int TCurrentStage = 1;  // 1 + rings passed in this scene
    int TCreateStage = 1;   // rings built for this level
    int smashedRings = 0;   // rings smashed in this scene: never passed, but behind the ball

    // The share of the level behind the ball, 0 to 1: every ring passed or
    // smashed of the rings above the last one (the ball lands on that one).
    float LevelDone() const;

    // The level's ring count: always TCurrentLevel mod 5 + 15. Writing only
    // keeps the value in tStageCount, which nothing reads.
    int TStageCount() const { return TCurrentLevel % 5 + 15; }
    void TStageCount(int value) { tStageCount = value; }

private:
    void OnCreate() override;
    void OnDestroy() override;

    int tStageCount = 20;
};
