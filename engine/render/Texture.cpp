/*
 * Holds CPU-side pictures and the helpers that fill, edit, measure and crop them. The functions
 * here index the same tightly packed layout, so pixel (x, y) starts at byte (y * width + x) * 4.
 * VisibleBox finds the part worth keeping and PixelsIn copies such a box out row by row.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace kel {

namespace {
std::uint8_t ToByte(float channel) {
    // Clamping comes first so the cast cannot wrap; 0.5 gives 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

// A negative size becomes 0 and leaves `pixels` empty.
Texture::Texture(std::string textureName, int w, int h, Color fill)
    : name(std::move(textureName)), width(std::max(w, 0)), height(std::max(h, 0)) {
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = ToByte(fill.r);
        pixels[i + 1] = ToByte(fill.g);
        pixels[i + 2] = ToByte(fill.b);
        pixels[i + 3] = ToByte(fill.a);
    }
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    // An ignored write returns before MarkChanged, so it causes no new upload.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    MarkChanged();
}

std::shared_ptr<Texture> SolidTexture(std::string name, int width, int height, Color color) {
    return std::make_shared<Texture>(std::move(name), width, height, color);
}

PixelBox VisibleBox(const Texture& picture, int margin) {
    // The bounds start inside out, so the first visible pixel sets all four, and `right` stays -1
    // when there is none.
    int left = picture.width, top = picture.height, right = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = &picture.pixels[static_cast<std::size_t>(y) * picture.width * 4];
        for (int x = 0; x < picture.width; ++x)
            if (row[x * 4 + 3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0) return {};
    // Growth stops at the picture's edge: columns 0 to 3 of a picture 10 wide, with margin 1,
    // become 0 to 4, a width of 5.
    left = std::max(0, left - margin);
    top = std::max(0, top - margin);
    right = std::min(picture.width - 1, right + margin);
    bottom = std::min(picture.height - 1, bottom + margin);
    return {left, top, right - left + 1, bottom - top + 1};
}

std::vector<std::uint8_t> PixelsIn(const Texture& picture, const PixelBox& box) {
    std::vector<std::uint8_t> pixels;
    PixelsIn(picture, box, pixels);
    return pixels;
}

void PixelsIn(const Texture& picture, const PixelBox& box, std::vector<std::uint8_t>& pixels) {
    pixels.clear();
    pixels.reserve(static_cast<std::size_t>(box.width) * box.height * 4);
    for (int y = box.y; y < box.y + box.height; ++y) {
        // Nothing is clamped here, so a box reaching outside the picture would read the wrong
        // pixels or past the end.
        auto row = picture.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * picture.width + box.x) * 4;
        pixels.insert(pixels.end(), row, row + static_cast<std::ptrdiff_t>(box.width) * 4);
    }
}

}  // namespace kel
