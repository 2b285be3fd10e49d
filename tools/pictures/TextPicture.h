#pragma once
// Lays centred lines of text into an RGBA picture, each line drawn by the
// engine's text rasterizer (a Latin face first, the CJK face for what it
// lacks), with an optional outline; a line too wide for the picture is drawn
// smaller until it fits.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace pictures {

struct TextLine {
    std::string text;  // UTF-8
    int size = 48;     // pixels
    kel::Color fill{1, 1, 1, 1};
    kel::Color outline{0, 0, 0, 0};  // alpha 0: none
    int outlineWidth = 0;
    float centreY = 0.5f;  // fraction of the picture's height
};

// An empty picture (0 x 0) and a message on stderr when no font could be opened.
kel::Texture RenderLines(int width, int height, const std::vector<TextLine>& lines,
                         const std::vector<std::string>& fonts);

// False when the file cannot be written.
bool SavePng(const kel::Texture& picture, const std::string& path);

}  // namespace pictures
