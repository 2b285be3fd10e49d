#pragma once
// A picture in memory: RGBA8 pixels, rows top to bottom. Plain data; the GL
// backend uploads it on first use and again whenever Version() changes, so
// whoever edits `pixels` calls MarkChanged() afterwards.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace kel {

class Texture {
public:
    Texture() = default;
    Texture(std::string name, int width, int height, Color fill = {1, 1, 1, 1});

    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, RGBA, top row first
    bool smooth = true;                // linear filtering; false: nearest pixel

    // Raised by MarkChanged; the backend re-uploads when it differs from its copy.
    std::uint64_t Version() const { return version_; }
    void MarkChanged() { ++version_; }

    Color GetPixel(int x, int y) const;  // (0, 0) = top-left; transparent outside
    void SetPixel(int x, int y, Color c);  // ignored outside; bumps the version

private:
    std::uint64_t version_ = 1;
};

// A rectangle of pixels, (x, y) = its top-left.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The smallest box holding every pixel of `picture` that is not wholly
// transparent, grown by `margin` pixels on each side as far as the picture
// goes; empty when every pixel is transparent. A rim of one transparent pixel
// keeps linear filtering at the box's edge reading what the whole picture has.
PixelBox VisibleBox(const Texture& picture, int margin);

// A copy of the pixels inside `box`, which lies within the picture.
std::vector<std::uint8_t> PixelsIn(const Texture& picture, const PixelBox& box);
void PixelsIn(const Texture& picture, const PixelBox& box, std::vector<std::uint8_t>& into);  // kept for its capacity

// A shared texture of one colour (a 1x1 white one serves untextured images).
std::shared_ptr<Texture> SolidTexture(std::string name, int width, int height, Color color);

}  // namespace kel
