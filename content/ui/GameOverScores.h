#pragma once
// The game-over panel's score line ("Score 12   Best 78") and, when this
// game beat the best the scene began with, "New best!". Written each time
// the panel comes up.
#include "engine/core/Behaviour.h"

namespace kel {
class SceneObject;
class Text;
}  // namespace kel

namespace content {

class GameOverScores final : public kel::Behaviour {
public:
    kel::Text* line = nullptr;
    kel::SceneObject* newBest = nullptr;

private:
    void OnCreate() override;
    void OnEnable() override;

    int bestAtLoad_ = 0;
};

}  // namespace content
