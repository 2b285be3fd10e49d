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
#include <cstdint>
#include <cstring>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"
#include "engine/core/SceneObject.h"

namespace kel {

class GridLayout;

class RectTransform : public Behaviour {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};

    glm::vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1) - pivot); }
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

private:
    friend struct CanvasLayout;
    // What the last layout read: a rect is laid out again once one differs.
    // Compared bit for bit: the check runs on every rect each frame, and a
    // NaN that never equals itself would lay its rect out again every time.
    struct Inputs {
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        std::uint32_t transformVersion;
        bool operator==(const Inputs& o) const { return std::memcmp(this, &o, sizeof(Inputs)) == 0; }
    };
    static_assert(sizeof(Inputs) == 11 * 4, "no padding: compared as bytes");
    Inputs InputsNow() const {
        return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, Object().transform.Version()};
    }
    // laidFrom_ == InputsNow(), without making the copy: every rect is
    // checked every frame. Bit for bit as well.
    bool LaidAsNow() const {
        auto same = [](glm::vec2 a, glm::vec2 b) {
            return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
        };
        return laidFrom_.transformVersion == Object().transform.Version() &&
               same(laidFrom_.anchoredPosition, anchoredPosition) && same(laidFrom_.sizeDelta, sizeDelta) &&
               same(laidFrom_.anchorMin, anchorMin) && same(laidFrom_.anchorMax, anchorMax) &&
               same(laidFrom_.pivot, pivot);
    }
    // Found by the last whole layout, which the tree still stands as: whether
    // its parent is a grid (which places it), and the grid on its own object.
    bool gridCell_ = false;
    GridLayout* grid_ = nullptr;
    Rect canvasRect_;
    Rect screenRect_;
    Inputs laidFrom_{};
    // Where the last layout found its parent: the area in the parent's
    // space and that space's mapping to the canvas (origin + scale * p).
    Rect laidArea_;
    glm::vec2 laidOrigin_{0, 0};
    glm::vec2 laidScale_{1, 1};
};

// The object's own rect transform, or nullptr.
inline RectTransform* RectOf(SceneObject& obj) { return obj.GetComponent<RectTransform>(); }

}  // namespace kel
