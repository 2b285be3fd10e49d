/*
 * Turns a screen size into a canvas scale factor, recomputing only when the screen or a setting
 * differs from the remembered inputs.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace kel {

float CanvasScaler::ScaleFor(glm::vec2 screenSize) const {
    Inputs now{mode, scaleFactor, referenceResolution, matchWidthOrHeight, screenSize};
    if (answered_ && now == answeredFor_) return answer_;
    answer_ = Compute(screenSize);
    answeredFor_ = now;
    answered_ = true;
    return answer_;
}

float CanvasScaler::Compute(glm::vec2 screenSize) const {
    if (mode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (screenSize.x <= 0 || screenSize.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1;
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float byWidth = std::log2(screenSize.x / referenceResolution.x);
    float byHeight = std::log2(screenSize.y / referenceResolution.y);
    // For 1440x1280 against 720x1280 the logs are 1 and 0: match 0 gives 2, match 0.5 gives 2^0.5,
    // about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

}  // namespace kel
