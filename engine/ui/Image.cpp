/*
 * Bounds the fill fraction and resizes the rect to the shown picture.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace kel {

// NaN is tested first because std::clamp would hand it back unchanged.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    const auto& shown = ActiveSprite();
    RectTransform* rt = RectOf(Object());
    if (shown && rt) rt->SetSizeDelta({shown->Width(), shown->Height()});
}

}  // namespace kel
