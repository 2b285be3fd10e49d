#pragma once
// A text label: UTF-8 text drawn in its rect with the CJK-capable fonts, in
// the plain face or the rounded display face (engine/core/Typeface.h).
#include <string>

#include "engine/core/Alignment.h"
#include "engine/core/Typeface.h"
#include "engine/ui/Graphic.h"

namespace kel {

class Text : public Graphic {
public:
    Text() { color = {0.2f, 0.2f, 0.2f, 1}; }

    std::string text;  // UTF-8; "\n" breaks lines
    int fontSize = 14;  // canvas units
    Alignment alignment = Alignment::UpperLeft;
    Typeface typeface = Typeface::Text;
    bool wrap = true;   // break lines at the rect's width
    // A rim of `outlineWidth` canvas units around every glyph (0: none), so
    // the label reads on whatever lies behind it.
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
    // Drawn as its unscaled picture stretched while its own scale animates (a
    // pop), rather than rasterized anew at every size it passes through.
    bool stretchWhenScaled = false;
};

// Every label at once, for a high-contrast setting: drawn black or white,
// whichever its own colour is nearer, with a rim of the other at least
// `outlineShare` of its font size wide (so text and what lies right behind
// it are 21:1 apart). The draw list reads it each frame.
struct TextContrast {
    bool full = false;
    float outlineShare = 0.1f;
};
inline TextContrast& ForcedTextContrast() {
    static TextContrast contrast;
    return contrast;
}

}  // namespace kel
