#pragma once
// A progress bar: Value() always lies in [minValue, maxValue]. Setting it
// clamps, updates the fill rect (anchored from the left edge to the value's
// fraction of the width) and, on a change, calls onValueChanged. Display
// only: it takes no pointer input.
#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"

namespace kel {

class RectTransform;

class Slider : public Behaviour {
public:
    float minValue = 0;
    float maxValue = 1;
    // Stretched by the value: its anchors run in x from 0 to NormalizedValue().
    // Must be this object or one of its descendants.
    RectTransform* fillRect = nullptr;
    Action<float> onValueChanged;

    float Value() const;            // clamped to the current range
    void SetValue(float value);     // NaN counts as minValue
    float NormalizedValue() const;  // 0..1 across the range (0 for an empty range)

protected:
    void OnEnable() override { UpdateFill(); }

private:
    void UpdateFill();
    float value_ = 0;
};

}  // namespace kel
