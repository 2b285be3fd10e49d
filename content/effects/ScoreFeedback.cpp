#include "content/effects/ScoreFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "src/data/Saturating.h"
#include "engine/core/Instance.h"
#include "src/game/PlayEvents.h"
#include "src/ui/TUIGameOver.h"
#include "src/ui/UIManager.h"

namespace content {
namespace {

constexpr float kRise = 110;  // canvas units over the label's life
constexpr float kPop = 0.3f;  // extra size at the start of a pop

// Level complete or game over: a panel over the tower, where a "+N" would
// stand in its title's way (or hang still, as a game over stops the clock).
bool PanelUp() {
    const UIManager* ui = kel::InstanceOf<UIManager>();
    return ui && ((ui->LevelUpPanel && ui->LevelUpPanel->ActiveSelf()) ||
                  (ui->GameOverPanel && ui->GameOverPanel->Object().ActiveSelf()));
}

}  // namespace

// Subscribed for life (it leaves when destroyed); asleep, inactive, between rings.
void ScoreFeedback::OnCreate() {
    PlayEvents::RingPassed.Add(this, [this](int points) { Passed(points); });
    Object().SetActive(false);
}

// Rings passed in quick succession add up on one label ("+2", "+4", "+6"),
// which starts its rise again; a later ring gets the next label.
void ScoreFeedback::Passed(int points) {
    Object().SetActive(true);
    bool addsUp = labels[current_] && labels[current_]->Object().ActiveSelf() && age_[current_] < kAddUpSeconds;
    if (addsUp) {
        sum_ = SaturatingAdd(sum_, points);
    } else {
        current_ = (current_ + 1) % kLabels;
        sum_ = points;
    }
    if (kel::Text* label = labels[current_]) {
        label->text = "+" + std::to_string(sum_);
        label->color.a = 1;
        label->GetTransform().SetLocalPosition({0, 0, 0});
        label->Object().SetActive(true);
        age_[current_] = 0;
    }
    popLeft_ = kPopSeconds;
}

void ScoreFeedback::Update() {
    const float dt = kel::Time::DeltaTime();
    const bool panelUp = PanelUp();
    for (int i = 0; i < kLabels; ++i) {
        kel::Text* label = labels[i];
        if (!label || !label->Object().ActiveSelf()) continue;
        if (panelUp) {
            label->Object().SetActive(false);
            continue;
        }
        age_[i] += dt;
        float t = age_[i] / kRiseSeconds;
        if (t >= 1) {
            label->Object().SetActive(false);
            continue;
        }
        label->GetTransform().SetLocalPosition({0, kRise * t * (2 - t), 0});  // eases out
        label->color.a = 1 - t * t;
    }
    bool busy = false;
    for (kel::Text* label : labels) busy = busy || (label && label->Object().ActiveSelf());
    if (score && popLeft_ > 0) {
        popLeft_ = std::max(0.0f, popLeft_ - dt);
        // Three sizes only, so the text is drawn at a handful of scales.
        float step = std::ceil(3 * popLeft_ / kPopSeconds) / 3;
        score->GetTransform().SetLocalScale(glm::vec3(1 + kPop * step, 1 + kPop * step, 1));
        busy = true;
    }
    if (!busy) Object().SetActive(false);
}

}  // namespace content
