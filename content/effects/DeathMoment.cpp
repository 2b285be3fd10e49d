/*
 * Plays the moment after a death as one timeline kept in age_. The death event calls Begin, which
 * records where the panel's pieces rest, drops them below the screen and wakes the object;
 * LateUpdate then drives the edge flash, the slide and the dim from the age. End puts the pieces
 * and the dim back at rest and lets the object sleep.
 */
#include "content/effects/DeathMoment.h"

#include <algorithm>

#include "content/effects/FeelSwitches.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/game/PlayEvents.h"
#include "src/game/TiaoSoundManager.h"
#include "engine/core/Instance.h"

namespace content {
namespace {

constexpr float kEdgesAlpha = 0.8f;
constexpr float kEdgesRise = 0.05f;  // to full in this, then dying away
constexpr float kFallbackDrop = 1600;  // canvas units, before the first layout

float EaseOutCubic(float t) {
    t = 1 - std::clamp(t, 0.0f, 1.0f);
    return 1 - t * t * t;
}

}  // namespace

void DeathMoment::OnCreate() {
    // Subscribed until the object is destroyed, not just while it is active, since it sleeps
    // between deaths and this event is what wakes it.
    PlayEvents::Died.Add(this, [this](kel::SceneObject&) { Begin(); });
    Object().SetActive(false);
}

void DeathMoment::OnDestroy() { PlayEvents::Died.Remove(this); }

// The panel came up this frame (the rules show it before the event): its
// pieces stand at rest now.
void DeathMoment::Begin() {
    if (TiaoSoundManager* sound = kel::InstanceOf<TiaoSoundManager>()) sound->PlayGameOver();
    if (Holding()) End();  // a death within the last one's moment: start again from rest
    held_.clear();
    if (panel)
        for (auto& child : panel->Children())
            if (kel::RectTransform* rect = kel::RectOf(*child); rect && (!dim || child.get() != &dim->Object()))
                held_.push_back({rect, rect->AnchoredPosition()});
    if (buttons)
        if (kel::RectTransform* rect = kel::RectOf(*buttons)) held_.push_back({rect, rect->AnchoredPosition()});
    // Read after End has restored it; a half-faded dim would otherwise become the new rest.
    if (dim) dimRest_ = dim->color;
    age_ = 0;
    if (edges && Feel().flashes) {
        edges->color.a = 0;
        edges->Object().SetActive(true);
    }
    Object().SetActive(true);
    Apply(1, 0);
}

void DeathMoment::LateUpdate() {
    age_ += kel::Time::UnscaledDeltaTime();
    if (edges && edges->Object().ActiveSelf()) {
        // Age 0.25 is halfway down the fade: 1 - 0.2 / 0.4 = 0.5, drawn at alpha 0.4.
        float a = age_ < kEdgesRise ? age_ / kEdgesRise : 1 - (age_ - kEdgesRise) / (kFlashSeconds - kEdgesRise);
        edges->color.a = kEdgesAlpha * std::clamp(a, 0.0f, 1.0f);
        if (age_ >= kFlashSeconds) edges->Object().SetActive(false);
    }
    if (!Holding()) {
        End();
        return;
    }
    // Negative during the hold, which EaseOutCubic clamps to 0. At age 0.43 half the slide has
    // passed, slid is 0.875 and the pieces stand an eighth of the height below rest.
    float slid = EaseOutCubic((age_ - kHoldSeconds) / kSlideSeconds);
    Apply(1 - slid, age_ < kHoldSeconds ? 0 : slid);
}

// `drop` 1: below the screen, 0: at rest.
void DeathMoment::Apply(float drop, float dimShare) {
    float height = kFallbackDrop;
    if (panel)
        if (kel::RectTransform* rect = kel::RectOf(*panel); rect && rect->CanvasRect().height > 0)
            height = rect->CanvasRect().height;
    for (const Held& h : held_) h.rect->SetAnchoredPosition(h.rest - glm::vec2(0, height * drop));
    if (dim) dim->color.a = dimRest_.a * dimShare;
}

void DeathMoment::End() {
    // Makes Holding false, also when Begin cuts a moment short.
    age_ = kHoldSeconds + kSlideSeconds;
    Apply(0, 1);
    held_.clear();
    if (edges && edges->Object().ActiveSelf() && edges->color.a <= 0) edges->Object().SetActive(false);
    if (!edges || !edges->Object().ActiveSelf()) Object().SetActive(false);
}

}  // namespace content
