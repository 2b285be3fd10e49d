#pragma once
// An RGBA colour, each channel 0–1 (sRGB).
#include <cmath>

namespace kel {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

// A colour from 0xRRGGBB (alpha 1): Hex(0xff8800).
constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

// Its relative luminance as the web's accessibility guidelines define it
// (0 black to 1 white); alpha left out. Two colours' contrast ratio is
// (lighter + 0.05) / (darker + 0.05).
inline float RelativeLuminance(const Color& c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

}  // namespace kel
