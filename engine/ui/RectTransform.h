#pragma once
// A UI rectangle, placed relative to its parent rectangle by anchors.
//
// Canvas space: units of the canvas, x to the right, y UP, (0, 0) at the
// parent's lower-left corner. Anchors and pivot are fractions of the parent
// (anchors) and of this rect (pivot), (0, 0) = lower-left.
//   anchor area  = parent.min + anchorMin * parent.size .. parent.min + anchorMax * parent.size
//   rect         = anchor area.min + OffsetMin() .. anchor area.max + OffsetMax()
//   OffsetMin()  = anchoredPosition - sizeDelta * pivot
//   OffsetMax()  = anchoredPosition + sizeDelta * (1 - pivot)
// So sizeDelta is the size beyond the anchor area (the size itself when the
// anchors meet) and anchoredPosition places the pivot relative to the
// anchors' reference point.
//
// The object's Transform adds on top: its local position (x, y) moves the
// rect in its parent's canvas units and its local scale (x, y) scales the rect
// and its children about the pivot. Layout (Layout.h) writes the results.
#include <bit>
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"
#include "engine/core/SceneObject.h"

namespace kel {

class GridLayout;

class RectTransform : public Behaviour {
public:
    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    glm::vec2 Pivot() const { return pivot_; }
    glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    // Each setter notes a change only when the value differs (bit for bit):
    // layout looks again only at what a setter changed (Layout.h).
    void SetAnchorMin(glm::vec2 v) { Assign(anchorMin_, v); }
    void SetAnchorMax(glm::vec2 v) { Assign(anchorMax_, v); }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        Assign(anchorMin_, min);
        Assign(anchorMax_, max);
    }
    void SetPivot(glm::vec2 v) { Assign(pivot_, v); }
    void SetAnchoredPosition(glm::vec2 v) { Assign(anchoredPosition_, v); }
    void SetSizeDelta(glm::vec2 v) { Assign(sizeDelta_, v); }

    glm::vec2 OffsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    glm::vec2 OffsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1) - pivot_); }
    // Moves the lower-left corner (upper-right corner) only; the other stays.
    void SetOffsetMin(glm::vec2 offset);
    void SetOffsetMax(glm::vec2 offset);
    // Anchors on one point with this size, the pivot at `position` from it.
    void SetAnchoredRect(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    // Anchors on the parent's corners, insets 0: fills the parent.
    void Stretch();

    // Results of the last layout.
    Rect CanvasRect() const { return canvasRect_; }  // canvas units, (x, y) = lower-left, y up
    Rect ScreenRect() const { return screenRect_; }  // pixels, (x, y) = top-left, y down

    // Raised by every change any rect's setters made, in the whole process:
    // a canvas whose transforms and rects all stand as they did at its last
    // layout is not looked through again.
    static std::uint64_t EditCount() { return edits_; }

private:
    friend struct CanvasLayout;
    void Assign(glm::vec2& field, glm::vec2 v) {
        // Bit for bit: a NaN that never equals itself would count as a change every time.
        if (std::bit_cast<std::uint64_t>(field) == std::bit_cast<std::uint64_t>(v)) return;
        field = v;
        ++version_;
        ++edits_;
    }
    // Laid out as it stands: its own values and its transform as the last layout read them.
    bool LaidAsNow() const {
        return laidVersion_ == version_ && laidTransformVersion_ == Object().transform.Version();
    }

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0, 0};
    glm::vec2 sizeDelta_{100, 100};
    std::uint32_t version_ = 0;  // raised by each change of the five above
    static inline std::uint64_t edits_ = 0;
    // Found by the last whole layout, which the tree still stands as: whether
    // its parent is a grid (which places it), and the grid on its own object.
    bool gridCell_ = false;
    GridLayout* grid_ = nullptr;
    Rect canvasRect_;
    Rect screenRect_;
    // What the last layout read: the versions of the rect and its transform,
    // and its object's PosesBelowVersion().
    std::uint32_t laidVersion_ = ~0u;
    std::uint32_t laidTransformVersion_ = 0;
    std::uint64_t laidPosesBelow_ = 0;
    std::size_t subtreeEnd_ = 0;  // in its canvas's list of rects: just past those below it
    // Where the last layout found its parent: the area in the parent's
    // space and that space's mapping to the canvas (origin + scale * p).
    Rect laidArea_;
    glm::vec2 laidOrigin_{0, 0};
    glm::vec2 laidScale_{1, 1};
};

// The object's own rect transform, or nullptr.
inline RectTransform* RectOf(SceneObject& obj) { return obj.GetComponent<RectTransform>(); }

}  // namespace kel
