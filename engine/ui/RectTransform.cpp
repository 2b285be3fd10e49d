/*
 * Edits a rectangle's anchors, anchoredPosition and sizeDelta; CanvasRect and ScreenRect follow at
 * the next layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"

namespace kel {

void RectTransform::SetOffsetMin(glm::vec2 offset) {
    glm::vec2 change = offset - OffsetMin();
    // With pivot 0.5, sizeDelta 100 and position 0, moving OffsetMin from -50 to -30 gives size 80
    // and position 10, so OffsetMax stays 50.
    sizeDelta -= change;
    anchoredPosition += change * (glm::vec2(1) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    glm::vec2 change = offset - OffsetMax();
    sizeDelta += change;
    anchoredPosition += change * pivot;
}

void RectTransform::SetAnchoredRect(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

}  // namespace kel
