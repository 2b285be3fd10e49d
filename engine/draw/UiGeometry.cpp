#include "engine/draw/UiGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <glm/gtc/constants.hpp>

#include "engine/ui/Image.h"

namespace kel {

namespace {

// The point where the ray from the centre at `turn` (fraction of a full turn,
// clockwise from the top) leaves the unit square.
glm::vec2 EdgePoint(float turn) {
    float angle = turn * glm::two_pi<float>();
    glm::vec2 dir{std::sin(angle), -std::cos(angle)};
    float reach = 0.5f / std::max(std::abs(dir.x), std::abs(dir.y));
    return glm::vec2(0.5f) + dir * reach;
}

// Texture coordinates of a sprite (whole texture without one), (x, y) = top-left.
Rect SpriteUv(const Sprite* sprite) {
    if (!sprite || !sprite->texture || sprite->texture->width <= 0 || sprite->texture->height <= 0) return {0, 0, 1, 1};
    float w = static_cast<float>(sprite->texture->width), h = static_cast<float>(sprite->texture->height);
    return {sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w, sprite->rect.height / h};
}

// A fan has the centre, the start, at most four corners and the end: a
// fixed list, so a countdown ring drawn every frame needs no heap.
struct Fan {
    std::array<glm::vec2, 7> points;
    std::size_t count = 0;
    void Add(glm::vec2 p) { points[count++] = p; }
};

Fan FanOf(float amount) {
    Fan fan;
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return fan;
    fan.Add(glm::vec2(0.5f));
    fan.Add(EdgePoint(0));
    // Corners in clockwise order from the top: right-top, right-bottom, left-bottom, left-top.
    const glm::vec2 corners[] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        if (0.125f + 0.25f * i < amount) fan.Add(corners[i]);
    fan.Add(EdgePoint(amount));
    return fan;
}

UiVertex Vertex(const Rect& rect, const Rect& uv, glm::vec2 unit, Color color) {
    return {rect.Min() + unit * rect.Size(), uv.Min() + unit * uv.Size(), color};
}

}  // namespace

std::vector<glm::vec2> RadialFillFan(float amount) {
    Fan fan = FanOf(amount);
    return {fan.points.begin(), fan.points.begin() + static_cast<std::ptrdiff_t>(fan.count)};
}

Rect FitPreservingAspect(const Rect& rect, glm::vec2 pictureSize) {
    if (pictureSize.x <= 0 || pictureSize.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    float scale = std::min(rect.width / pictureSize.x, rect.height / pictureSize.y);
    glm::vec2 size = pictureSize * scale;
    glm::vec2 min = rect.Center() - size * 0.5f;
    return {min.x, min.y, size.x, size.y};
}

UiShape ImageShape(const Image& image, const Rect& screenRect) {
    UiShape shape;
    FillImageShape(image, screenRect, shape);
    return shape;
}

void FillImageShape(const Image& image, const Rect& screenRect, UiShape& shape) {
    const Sprite* sprite = image.ActiveSprite().get();
    shape.vertices.clear();
    if (sprite)
        shape.texture = sprite->texture;
    else
        shape.texture.reset();
    Rect uv = SpriteUv(sprite);
    Rect rect = image.preserveAspect && sprite ? FitPreservingAspect(screenRect, sprite->rect.Size()) : screenRect;
    auto at = [&](glm::vec2 unit) { return Vertex(rect, uv, unit, image.color); };

    if (image.fillMethod == Image::FillMethod::Simple) {
        const glm::vec2 quad[] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        for (glm::vec2 corner : quad) shape.vertices.push_back(at(corner));
        return;
    }
    Fan fan = FanOf(image.FillAmount());
    for (std::size_t i = 1; i + 1 < fan.count; ++i) {
        shape.vertices.push_back(at(fan.points[0]));
        shape.vertices.push_back(at(fan.points[i]));
        shape.vertices.push_back(at(fan.points[i + 1]));
    }
}

}  // namespace kel
