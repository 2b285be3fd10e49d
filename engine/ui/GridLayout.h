#pragma once
// Arranges the active children that have a rect transform in rows of
// `columns` cells, in child order, left to right then top to bottom, starting
// `padding` in from the top-left corner of its rect. The block of cells sits
// in the rect by `childAlignment`. Each child is anchored at the top-left
// corner and sized to `cellSize`; layout (Layout.h) rewrites its anchors,
// sizeDelta and anchoredPosition every time.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Alignment.h"

namespace kel {

class GridLayout : public Behaviour {
public:
    glm::vec2 cellSize{100, 100};  // canvas units
    glm::vec2 spacing{0, 0};
    glm::vec2 padding{0, 0};       // left and top inset
    int columns = 1;               // values below 1 count as 1
    Alignment childAlignment = Alignment::UpperLeft;

private:
    friend struct CanvasLayout;
    struct Inputs {
        glm::vec2 cellSize, spacing, padding;
        int columns;
        Alignment childAlignment;
        bool operator==(const Inputs&) const = default;
    };
    Inputs InputsNow() const { return {cellSize, spacing, padding, columns, childAlignment}; }
    Inputs laidFrom_{};
};

}  // namespace kel
