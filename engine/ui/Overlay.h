#pragma once
// Immediate-mode labels drawn on top of everything.
//
// Behaviours call overlay::Label from OnOverlay (the draw phase). Each frame
// starts an empty list: the first Label of a frame drops the previous frame's
// labels, and TakeCommands returns only the current frame's. The renderer
// takes them after the overlay phase (at FrameEnd or after Engine::Frame).
//
// Rectangles are screen pixels, origin top-left, y down; font sizes pixels.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Alignment.h"

namespace kel::overlay {

struct LabelStyle {
    int fontSize = 14;
    Color color{1, 1, 1, 1};
    Alignment alignment = Alignment::UpperLeft;
};

struct LabelCommand {
    Rect rect;
    std::string text;  // UTF-8
    LabelStyle style;
};

void Label(Rect rect, std::string text, LabelStyle style = {});

// The current frame's labels in call order; taking them empties the list.
std::vector<LabelCommand> TakeCommands();
// The current frame's labels, left in place.
const std::vector<LabelCommand>& Commands();

}  // namespace kel::overlay
