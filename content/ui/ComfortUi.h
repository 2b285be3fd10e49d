#pragma once
// The settings of less motion and high contrast (content/common/Comfort.h),
// on a panel the sound switch opens when held (LongPress): the start screen
// keeps its buttons. Each row toggles one stored setting and shows On or
// Off; less motion and high contrast's labels show at once, its tower from the
// next game on.
// "ComfortBack" closes the panel.
#include "engine/core/Behaviour.h"

namespace kel {
class SceneObject;
}

namespace content {

class ComfortPanel final : public kel::Behaviour {
public:
    struct Row {
        kel::SceneObject* on = nullptr;
        kel::SceneObject* off = nullptr;
    };
    Row lessMotion, highContrast;

    void ToggleLessMotion();
    void ToggleHighContrast();

private:
    void OnEnable() override;
    void Refresh();
};

// The panel, hidden, over everything else of `canvas`.
ComfortPanel* BuildComfortPanel(kel::SceneObject* canvas);

}  // namespace content
