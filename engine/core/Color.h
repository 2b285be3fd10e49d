#pragma once
// An RGBA colour, each channel 0–1.
namespace kel {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

// A colour from 0xRRGGBB (alpha 1): Hex(0xff8800).
constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

}  // namespace kel
