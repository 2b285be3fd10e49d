#include "content/effects/ScoreFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "content/ui/Outline.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "src/data/Saturating.h"
#include "engine/core/Instance.h"
#include "src/game/PlayEvents.h"
#include "src/game/TiaoTiaoColorManager.h"
#include "src/ui/TUIGameOver.h"
#include "src/ui/UIManager.h"

namespace content {
namespace {

constexpr float kRise = 110;  // canvas units over the label's life
constexpr float kPop = 0.3f;  // extra size at the start of a pop
constexpr float kPointsContrast = 4.6f;  // a little over 4.5:1, for rounding on its way to the screen

// Level complete or game over: a panel over the tower, where a "+N" would
// stand in its title's way (or hang still, as a game over stops the clock).
bool PanelUp() {
    const UIManager* ui = kel::InstanceOf<UIManager>();
    return ui && ((ui->LevelUpPanel && ui->LevelUpPanel->ActiveSelf()) ||
                  (ui->GameOverPanel && ui->GameOverPanel->Object().ActiveSelf()));
}

}  // namespace

kel::Color PointsInk(kel::Color ball) { return LightenToContrast({ball.r, ball.g, ball.b, 1}, kOutlineInk, kPointsContrast); }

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
        if (TiaoTiaoColorManager* colors = kel::InstanceOf<TiaoTiaoColorManager>(); colors && colors->BallMaterila)
            label->color = PointsInk(colors->BallMaterila->color);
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
        // Every frame a new size, eased out (the label stretches one picture).
        float left = popLeft_ / kPopSeconds;
        float grow = 1 + kPop * left * left;
        score->GetTransform().SetLocalScale(glm::vec3(grow, grow, 1));
        busy = true;
    }
    if (!busy) Object().SetActive(false);
}

}  // namespace content
