/*
 * Draws the interface's shapes as white textures in which alpha alone carries the outline. Each
 * shape is a formula that gives every pixel a coverage worked out from its distance to the edge,
 * and WhiteShape clamps that and writes it as alpha. Shapes are combined on distances before that
 * step: min joins two, max with a negated one cuts a hole. Fixed shapes live in function statics
 * and rounded rects in a map keyed by pixel sizes, so a picture is drawn on first request and
 * shared from then on.
 */
#include "content/generators/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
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
            // The clamp lets shapes return raw pixel distances: 12 inside becomes 1, 3 outside
            // becomes 0, and values between give the soft edge.
            float alpha = std::clamp(coverage(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            // Four bytes a pixel with alpha last. Colour stays white even where alpha is 0, so
            // filtering across an edge brings in no dark fringe. Adding 0.5 rounds: 0.5 is stored
            // as 128.
            texture->pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3] =
                static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
        }
    texture->MarkChanged();
    return kel::MakeSprite(texture, {0.5f, 0.5f}, name);
}

// `inner` is the hole's share of the outer radius, 0 for none. The radius is 63 in a 128 picture,
// which leaves a clear pixel at the border; 0.8 puts the hole at 50.4 and the band is 12.6 pixels
// wide.
std::shared_ptr<kel::Sprite> RoundSprite(const char* name, float inner) {
    constexpr int kSize = 128;
    const float outerRadius = kSize * 0.5f - 1, innerRadius = outerRadius * inner;
    return WhiteShape(name, kSize, kSize, [=](float x, float y) {
        float d = std::hypot(x - kSize * 0.5f, y - kSize * 0.5f);
        float alpha = outerRadius - d;
        // Skipped for a disc, where d itself would cap alpha and dim the middle: the four central
        // pixels lie 0.71 from the centre.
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

namespace {

// Signed distance from (x, y) to a rect of half size (halfW, halfH) about
// the origin with corners of `radius`: negative inside.
float RoundedRectDistance(float x, float y, float halfW, float halfH, float radius) {
    // Folds all four quadrants into one and measures from the rect that remains when the radius is
    // taken off each side. With half size 10 and radius 4, the point (10, 10) gives q = (4, 4),
    // length 5.66, so it lies 1.66 outside the rounded corner.
    float qx = std::fabs(x) - (halfW - radius);
    float qy = std::fabs(y) - (halfH - radius);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - radius;
}

constexpr float kPixelsPerUnit = 1.5f;

int Pixels(float units) { return static_cast<int>(std::lround(units * kPixelsPerUnit)); }

// The rounded rect of `size` units, or its rim `rimUnits` wide (0: whole).
std::shared_ptr<kel::Sprite> RoundedShape(glm::vec2 size, float radiusUnits, float rimUnits) {
    const int width = std::max(1, Pixels(size.x));
    const int height = std::max(1, Pixels(size.y));
    if (radiusUnits < 0) radiusUnits = size.y / 3;
    // At most half the shorter side, or the inner rect in RoundedRectDistance would get a negative
    // size.
    const int radiusPixels = std::clamp(Pixels(radiusUnits), 0, std::min(width, height) / 2);
    const int rimPixels = std::max(0, Pixels(rimUnits));
    static std::map<std::tuple<int, int, int, int>, std::shared_ptr<kel::Sprite>> shapes;
    // The key holds pixels, so sizes that round alike share a picture. A new key inserts an empty
    // pointer, and the reference lets the assignment below fill that entry.
    std::shared_ptr<kel::Sprite>& shape = shapes[{width, height, radiusPixels, rimPixels}];
    if (shape) return shape;
    const float radius = static_cast<float>(radiusPixels), rim = static_cast<float>(rimPixels);
    const float halfW = width * 0.5f, halfH = height * 0.5f;
    std::string name = (rim > 0 ? "frame" : "face") + std::to_string(width) + "x" + std::to_string(height) + "r" +
                       std::to_string(radiusPixels);
    if (rim > 0) name += "w" + std::to_string(rimPixels);
    // A pixel of soft edge on each side of the shape.
    shape = WhiteShape(name, width, height, [=](float x, float y) {
        float d = RoundedRectDistance(x - halfW, y - halfH, halfW, halfH, radius);
        float alpha = 0.5f - d;
        // Keeps what lies within `rim` of the edge. With a rim of 6, alpha is a half at d = -6 and
        // 0 at d = -6.5.
        if (rim > 0) alpha = std::min(alpha, 0.5f + d + rim);
        return alpha;
    });
    return shape;
}

}  // namespace

std::shared_ptr<kel::Sprite> RoundedFace(glm::vec2 size, float radiusUnits) { return RoundedShape(size, radiusUnits, 0); }

std::shared_ptr<kel::Sprite> RoundedFrame(glm::vec2 size, float radiusUnits, float width) {
    return RoundedShape(size, radiusUnits, width);
}

namespace {

// Signed distance to the segment a-b, `halfWidth` thick: a stroke with round ends.
float StrokeDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    glm::vec2 ab = b - a;
    // Clamping t to the segment is what rounds the ends. The points a and b must differ, or this
    // divides by zero.
    float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab)) - halfWidth;
}

// Signed distance, near enough at the edges, to the convex polygon whose
// corners run clockwise in picture rows (y down).
template <std::size_t N>
float ConvexDistance(glm::vec2 p, const glm::vec2 (&corner)[N]) {
    float d = -1e9f;
    for (std::size_t i = 0; i < N; ++i) {
        glm::vec2 a = corner[i], b = corner[(i + 1) % N];
        // Turns the edge a quarter to face outward. From (40, 24) to (108, 64) it gives (40, -68),
        // up and right; corners in the opposite order would turn the shape inside out.
        glm::vec2 outward = glm::normalize(glm::vec2(b.y - a.y, a.x - b.x));
        d = std::max(d, glm::dot(p - a, outward));
    }
    return d;
}

float BoxDistance(glm::vec2 p, glm::vec2 lo, glm::vec2 hi) {
    glm::vec2 q = glm::max(lo - p, p - hi);
    return std::min(std::max(q.x, q.y), 0.0f) + glm::length(glm::max(q, glm::vec2(0)));
}

}  // namespace

const std::shared_ptr<kel::Sprite>& IconShape(ButtonIcon icon) {
    constexpr int kSize = 128;
    // Listed in the order of ButtonIcon, whose value is the index. The first call draws all three.
    static const std::shared_ptr<kel::Sprite> icons[] = {
        WhiteShape("icon-play", kSize, kSize, [](float x, float y) {
            const glm::vec2 corners[] = {{40, 24}, {108, 64}, {40, 104}};
            return 0.5f - ConvexDistance({x, y}, corners);
        }),
        WhiteShape("icon-home", kSize, kSize, [](float x, float y) {
            const glm::vec2 roof[] = {{10, 62}, {64, 14}, {118, 62}};
            const glm::vec2 p{x, y};
            float house = std::min(ConvexDistance(p, roof), BoxDistance(p, {26, 54}, {102, 112}));
            // The door reaches y = 120, past the wall's end at 112, so the opening cuts through
            // the bottom edge.
            float door = BoxDistance(p, {53, 78}, {75, 120});
            return 0.5f - std::max(house, -door);
        }),
        WhiteShape("icon-back", kSize, kSize, [](float x, float y) {
            const glm::vec2 p{x, y};
            float shaft = StrokeDistance(p, {26, 64}, {106, 64}, 10);
            float upper = StrokeDistance(p, {26, 64}, {62, 28}, 10);
            float lower = StrokeDistance(p, {26, 64}, {62, 100}, 10);
            return 0.5f - std::min({shaft, upper, lower});
        }),
    };
    return icons[static_cast<int>(icon)];
}

const std::shared_ptr<kel::Sprite>& Bag() {
    constexpr int kSize = 128;
    static const auto bag = WhiteShape("bag", kSize, kSize, [](float x, float y) {
        // Picture rows run down: the handle above (small y), the body below.
        const float cx = kSize * 0.5f;
        const float top = kSize * 0.40f, bottom = kSize * 0.92f;
        const float t = std::clamp((y - top) / (bottom - top), 0.0f, 1.0f);
        // The width follows the row, from 38.4 pixels at the top to 46.08 at the bottom, which
        // slants the sides.
        const float halfW = kSize * (0.30f + 0.06f * t);  // a little wider at the bottom
        const float body = RoundedRectDistance(x - cx, y - (top + bottom) * 0.5f, halfW, (bottom - top) * 0.5f,
                                               kSize * 0.09f);
        // The handle: a ring round a point on the body's top edge, its upper half.
        const float ringRadius = kSize * 0.17f, ringHalfWidth = kSize * 0.045f;
        const float d = std::hypot(x - cx, y - top);
        float handle = std::fabs(d - ringRadius) - ringHalfWidth;
        if (y > top) handle = std::max(handle, 1.0f);
        return 0.5f - std::min(body, handle);
    });
    return bag;
}

}  // namespace content
