#include "content/ui/ProgressFill.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace content {
namespace {

constexpr float kSettled = 1e-3f;

}  // namespace

void ProgressFill::OnEnable() {
    if (slider) shown_ = slider->NormalizedValue();
    Apply();
}

void ProgressFill::LateUpdate() {
    if (!slider || !slider->fillRect) return;
    const float target = slider->NormalizedValue();
    if (target < shown_ || std::fabs(target - shown_) < kSettled) {
        shown_ = target;
    } else {
        shown_ += (target - shown_) * (1 - std::exp(-kRate * kel::Time::UnscaledDeltaTime()));
    }
    Apply();
}

// The slider put its value on the fill when it was set; the eased share
// replaces it (only when it differs, so a settled bar leaves the layout be).
void ProgressFill::Apply() {
    if (!slider || !slider->fillRect) return;
    kel::RectTransform& fill = *slider->fillRect;
    const float drawn = std::max(shown_, minShare);
    fill.SetAnchorMax({drawn, fill.AnchorMax().y});
    const bool shown = shown_ > kSettled;
    if (fill.Object().ActiveSelf() != shown) fill.Object().SetActive(shown);
}

}  // namespace content
