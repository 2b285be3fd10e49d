/*
 * Fills white textures whose alpha comes from a coverage function, so one routine draws discs,
 * rings and rounded rects while the shape supplies just a distance in pixels. Clamping that
 * distance to 0..1 leaves about one pixel of soft rim. Pictures are drawn on first request and
 * kept in static storage; rounded faces are looked up by size and radius in whole pixels, so sizes
 * that round alike share one.
 */
#include "content/generators/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace content {

namespace {

// A white picture whose alpha is `coverage(x, y)` at each pixel centre.
std::shared_ptr<kel::Sprite> WhiteShape(const std::string& name, int width, int height,
                                        const std::function<float(float, float)>& coverage) {
    auto texture = std::make_shared<kel::Texture>(name, width, height, kel::Color{1, 1, 1, 0});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float alpha = std::clamp(coverage(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            texture->pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3] =
                static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
        }
    texture->MarkChanged();
    return kel::MakeSprite(texture, {0.5f, 0.5f}, name);
}

std::shared_ptr<kel::Sprite> RoundSprite(const char* name, float inner) {
    constexpr int kSize = 128;
    // The pixel taken off leaves room for the soft rim inside the picture: 63 of 64, and 50.4 for
    // an `inner` of 0.8.
    const float outerRadius = kSize * 0.5f - 1, innerRadius = outerRadius * inner;
    return WhiteShape(name, kSize, kSize, [=](float x, float y) {
        float d = std::hypot(x - kSize * 0.5f, y - kSize * 0.5f);
        float alpha = outerRadius - d;
        // A disc skips this, or its four middle pixels, 0.71 from the centre, would fade to alpha
        // 0.71.
        if (inner > 0) alpha = std::min(alpha, d - innerRadius);
        return alpha;
    });
}

}  // namespace

const std::shared_ptr<kel::Sprite>& Disc() {
    static const auto disc = RoundSprite("disc", 0);
    return disc;
}

const std::shared_ptr<kel::Sprite>& Ring() {
    static const auto ring = RoundSprite("ring", 0.8f);
    return ring;
}

std::shared_ptr<kel::Sprite> RoundedFace(glm::vec2 size, float radiusUnits) {
    constexpr float kPixelsPerUnit = 1.5f;
    const int width = std::max(1, static_cast<int>(std::lround(size.x * kPixelsPerUnit)));
    const int height = std::max(1, static_cast<int>(std::lround(size.y * kPixelsPerUnit)));
    // Negative means the default, so it is replaced before the clamp could make it 0: 300 x 90
    // units give 450 x 135 pixels with radius 45.
    if (radiusUnits < 0) radiusUnits = size.y / 3;
    const int radiusPixels = std::clamp(static_cast<int>(std::lround(radiusUnits * kPixelsPerUnit)), 0,
                                        std::min(width, height) / 2);
    static std::map<std::tuple<int, int, int>, std::shared_ptr<kel::Sprite>> faces;
    // A miss inserts an empty pointer; the reference lets the new picture fill that same entry
    // below.
    std::shared_ptr<kel::Sprite>& face = faces[{width, height, radiusPixels}];
    if (face) return face;
    const float radius = static_cast<float>(radiusPixels);
    const float halfW = width * 0.5f, halfH = height * 0.5f;
    // Signed distance to the rounded rect, negative inside; a pixel of soft edge.
    face = WhiteShape("face" + std::to_string(width) + "x" + std::to_string(height) + "r" + std::to_string(radiusPixels),
                      width, height,
                      [=](float x, float y) {
                          float qx = std::fabs(x - halfW) - (halfW - radius);
                          float qy = std::fabs(y - halfH) - (halfH - radius);
                          float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
                          float inside = std::min(std::max(qx, qy), 0.0f);
                          // Half coverage lies on the outline itself. With radius 45 the corner
                          // pixel has qx = qy = 44.5, so 0.5 - (62.9 - 45) is far below 0 and
                          // clamps to clear.
                          return 0.5f - (outside + inside - radius);
                      });
    return face;
}

}  // namespace content
