#pragma once
// TUIGameIn: the panel over the tower — score, level, stage number and the
// level's progress bar with its `end` marker for a full bar.
//
// UpdateScore shows the running score and the progress (at the first drag
// and at every ring passed); SetBestScore shows the best score and an empty
// bar (when the panel first runs and on the way home). Fields are set by the
// scene; the slider's range is 0..1.
#include "engine/core/Behaviour.h"

namespace kel {
class SceneObject;
class Slider;
class Text;
}  // namespace kel

class TUIGameIn final : public kel::Behaviour {
public:
    kel::Text* txtScore = nullptr;
    kel::Text* txtLevel = nullptr;
    kel::Text* txtStage = nullptr;
    kel::Slider* slider = nullptr;
    kel::SceneObject* end = nullptr;

    void UpdateScore();
    void SetBestScore();

private:
    void Start() override;
    void ShowLevelAndStage();
};
