#pragma once
// TiaoTiaoScoreManager: counts every ring passed for the level's progress
// and has the in-game panel redraw score and progress. The points themselves
// are added by the ball before it calls TiaoAddScore.
#include "engine/core/Behaviour.h"

class TiaoTiaoScoreManager final : public kel::Behaviour {
public:
    static TiaoTiaoScoreManager* Instance;

    int _scoreValue = 0;  // own running value; nothing else reads it

    void TiaoAddScore();
    // A smashed ring counts toward the level's progress as a passed one does.
    void RingSmashed();
    void TiaoSetBestScore();

private:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    int _bestScoreValue = 0;
};
