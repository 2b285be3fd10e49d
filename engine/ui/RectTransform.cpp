/*
 * Expresses corner offsets and presets as anchors, position and size, through the setters so
 * layout sees each change.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"

namespace kel {

void RectTransform::SetOffsetMin(glm::vec2 offset) {
    // Taken before the setters alter it. With pivot 0.5, size 100 and position 0, moving -50 to
    // -30 gives size 80, position 10; the maximum stays 50.
    glm::vec2 change = offset - OffsetMin();
    SetSizeDelta(sizeDelta_ - change);
    SetAnchoredPosition(anchoredPosition_ + change * (glm::vec2(1) - pivot_));
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    glm::vec2 change = offset - OffsetMax();
    SetSizeDelta(sizeDelta_ + change);
    SetAnchoredPosition(anchoredPosition_ + change * pivot_);
}

void RectTransform::SetAnchoredRect(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    SetAnchors(anchor, anchor);
    SetAnchoredPosition(position);
    SetSizeDelta(size);
}

void RectTransform::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    SetAnchoredPosition({0, 0});
    SetSizeDelta({0, 0});
}

}  // namespace kel
