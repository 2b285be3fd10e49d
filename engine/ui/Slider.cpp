/*
 * Holds a value between two public limits that may change at any time, so each read clamps again,
 * while the fill catches up only at the next SetValue or enable.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace kel {

float Slider::Value() const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    return std::clamp(value_, lo, hi);
}

void Slider::SetValue(float value) {
    float before = Value();
    value_ = std::isnan(value) ? minValue : value;
    value_ = Value();
    UpdateFill();
    if (value_ != before) onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
    // A reversed range works too: from 10 down to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    float range = maxValue - minValue;
    return range == 0 ? 0.0f : std::clamp((Value() - minValue) / range, 0.0f, 1.0f);
}

void Slider::UpdateFill() {
    if (!fillRect) return;
    fillRect->SetAnchors({0, fillRect->AnchorMin().y}, {NormalizedValue(), fillRect->AnchorMax().y});
}

}  // namespace kel
