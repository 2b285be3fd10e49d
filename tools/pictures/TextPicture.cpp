/*
 * Draws lines of text into one transparent RGBA picture in memory and saves pictures as PNG files.
 * Each line is rasterized, centred across the picture and blended in pixel by pixel, over repeated
 * copies of itself in the outline colour when it has one. Lines go in by list order, so a later
 * one covers an earlier one where they overlap.
 */
#include "tools/pictures/TextPicture.h"

#include <cstdio>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/text/TextRasterizer.h"

namespace pictures {

namespace {

// "Over" of two straight-alpha colours.
kel::Color Over(kel::Color src, kel::Color dst) {
    float a = src.a + dst.a * (1 - src.a);
    if (a <= 0) return {0, 0, 0, 0};
    // Dividing by the combined alpha keeps the colour straight: white at alpha 0.5 over a clear
    // pixel stays full white at alpha 0.5 instead of turning grey. The check above keeps this from
    // dividing by zero.
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

void Stamp(kel::Texture& into, const kel::Texture& text, int x, int y) {
    for (int row = 0; row < text.height; ++row)
        for (int col = 0; col < text.width; ++col) {
            kel::Color src = text.GetPixel(col, row);
            if (src.a <= 0) continue;
            into.SetPixel(x + col, y + row, Over(src, into.GetPixel(x + col, y + row)));
        }
}

// The text at the largest size up to line.size whose width leaves room for the outline.
kel::Texture Fitted(kel::TextRasterizer& fonts, const TextLine& line, kel::Color colour, int room) {
    for (int size = line.size;; --size) {
        kel::Texture t = fonts.Render(line.text, size, colour, kel::Alignment::MiddleCenter, 0);
        // Size 8 is the floor: there the text is returned even if still too wide, which also ends
        // the loop.
        if (t.width <= room || size <= 8) return t;
    }
}

void DrawLine(kel::Texture& into, kel::TextRasterizer& fonts, const TextLine& line) {
    const int w = line.outline.a > 0 ? line.outlineWidth : 0;
    // Leaves the outline's width plus 4 pixels free on each side: a 512-pixel picture with a
    // 4-pixel outline has room for 496.
    kel::Texture fill = Fitted(fonts, line, line.fill, into.width - 2 * w - 8);
    if (fill.width == 0) return;
    const int x = (into.width - fill.width) / 2;
    const int y = static_cast<int>(line.centreY * static_cast<float>(into.height)) - fill.height / 2;
    if (w > 0) {
        // The outline: the text in its colour, stamped all round within the outline's width.
        kel::Texture edge = Fitted(fonts, line, line.outline, into.width - 2 * w - 8);
        // The edge is fitted to the same room as the fill, so one x and y serve both. The offsets
        // form a disc, which rounds the corners; a width of 2 takes 13 stamps.
        for (int dy = -w; dy <= w; ++dy)
            for (int dx = -w; dx <= w; ++dx)
                if (dx * dx + dy * dy <= w * w) Stamp(into, edge, x + dx, y + dy);
    }
    // The fill goes last because the stamps above also cover the inside of the letters.
    Stamp(into, fill, x, y);
}

}  // namespace

kel::Texture RenderLines(int width, int height, const std::vector<TextLine>& lines,
                         const std::vector<std::string>& fonts) {
    kel::TextRasterizer rasterizer(fonts, {});  // the faces asked for, in their order
    if (!rasterizer.Ok()) {
        std::fprintf(stderr, "kel_make_picture: none of the fonts could be opened\n");
        return {};
    }
    kel::Texture picture("picture", width, height, kel::Color{0, 0, 0, 0});
    for (const TextLine& line : lines) DrawLine(picture, rasterizer, line);
    return picture;
}

bool SavePng(const kel::Texture& picture, const std::string& path) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    // The surface only borrows the picture's pixels, tightly packed at 4 bytes each, so the
    // picture must outlive it. Freeing the surface leaves them alone.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.pixels.data()), picture.width,
                                           picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    return surface && IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

}  // namespace pictures
