/*
 * Judges a screenshot against what the scene layout predicts and answers each check with a gtest
 * result that carries the measured figures on failure. The simple checks count pixels: ForMiddle
 * walks the clipped middle of a rect, Near compares each pixel with a colour, and a share or a
 * count is held against a bound. ReadsAs and ShowsPicture predict pixels instead, from rasterized
 * text or the sprite's texels, and try them at a few offsets round the layout's place. The checks
 * need no order of calls, and the text rasterizer is the one thing kept between them.
 */
#include "tests/e2e/ScreenChecks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "engine/text/TextRasterizer.h"

namespace e2e {

namespace {

// Rounds each channel to the nearest 0..255 step, so 0.5 reads as 128. Alpha is left out, as Near
// does not compare it either.
std::string Describe(kel::Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    std::ostringstream out;
    out << "rgb(" << byte(c.r) << ", " << byte(c.g) << ", " << byte(c.b) << ")";
    return out.str();
}

std::string Describe(const kel::Rect& r) {
    std::ostringstream out;
    out << r.width << "x" << r.height << " at (" << r.x << ", " << r.y << ")";
    return out.str();
}

kel::Color Pixel(const kel::Texture& shot, int x, int y) { return shot.GetPixel(x, y); }

// The pixels of the rect's middle, `keep` of it each way, clipped to the shot.
template <class F>
void ForMiddle(const kel::Texture& shot, const kel::Rect& rect, float keep, F&& visit) {
    // The margin is cut from both sides: a rect 100 wide at x = 0 with `keep` 0.5 loses 25 each
    // side, so columns 25 to 74 are visited. A rect wholly outside the shot leaves x1 <= x0 or y1
    // <= y0, and `visit` is not called.
    glm::vec2 margin = rect.Size() * (1 - keep) * 0.5f;
    int x0 = std::max(0, static_cast<int>(rect.x + margin.x)), y0 = std::max(0, static_cast<int>(rect.y + margin.y));
    int x1 = std::min(shot.width, static_cast<int>(rect.x + rect.width - margin.x));
    int y1 = std::min(shot.height, static_cast<int>(rect.y + rect.height - margin.y));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) visit(Pixel(shot, x, y));
}

// Share of the rect's middle for which `test` holds; 0 for an empty rect.
template <class F>
float ShareOf(const kel::Texture& shot, const kel::Rect& rect, float keep, F&& test) {
    // Counted over visited pixels, so a rect partly off the shot is judged by its visible part
    // alone.
    int all = 0, hits = 0;
    ForMiddle(shot, rect, keep, [&](kel::Color c) {
        ++all;
        hits += test(c) ? 1 : 0;
    });
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
}

kel::TextRasterizer& Rasterizer() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid and later labels reuse it.
    static kel::TextRasterizer rasterizer;
    return rasterizer;
}

// Both shares are needed: `core` alone would be perfect on a rect filled with ink, and `between`
// is what gives such a rect away.
struct Match {
    float core = 0;     // share of the glyphs' solid pixels that show the ink
    float between = 1;  // share of the gaps between glyphs that show it too
    int corePixels = 0;
};

// How well the predicted glyphs, placed at `at` and drawn `stretch` times
// their rasterized size, match the shot.
Match Compare(const kel::Texture& shot, const kel::Texture& glyphs, glm::vec2 at, float stretch, kel::Color ink) {
    Match m;
    int gaps = 0, gapsInked = 0, hits = 0;
    for (int y = 0; y < glyphs.height; ++y)
        for (int x = 0; x < glyphs.width; ++x) {
            // Four bytes a pixel, row by row, alpha last. Only the alpha of the predicted glyphs
            // is used; the colour to look for comes in as `ink`.
            float alpha = glyphs.pixels[(static_cast<std::size_t>(y) * glyphs.width + x) * 4 + 3] / 255.0f;
            if (alpha > 0.05f && alpha < 0.9f) continue;  // edges: anti-aliased either way
            // Maps the centre of the glyph pixel, not its corner. ReadsAs passes a whole-pixel
            // `at` and a stretch of 1, so each glyph pixel falls on exactly one shot pixel.
            int sx = static_cast<int>(std::floor(at.x + (x + 0.5f) * stretch));
            int sy = static_cast<int>(std::floor(at.y + (y + 0.5f) * stretch));
            bool inked = Near(Pixel(shot, sx, sy), ink, 0.15f);
            if (alpha >= 0.9f) {
                ++m.corePixels;
                hits += inked;
            } else {
                ++gaps;
                gapsInked += inked;
            }
        }
    m.core = m.corePixels ? static_cast<float>(hits) / static_cast<float>(m.corePixels) : 0.0f;
    // Glyphs without a blank pixel have no gaps to fill, so 0 lets them pass the gap bound;
    // without solid pixels `core` is 0 and the match fails.
    m.between = gaps ? static_cast<float>(gapsInked) / static_cast<float>(gaps) : 0.0f;
    return m;
}

// UTF-8 characters, blanks left out.
int Characters(const std::string& text) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a character and are skipped, so a Chinese character of
    // three bytes counts once. Of the blanks only the plain space is left out.
    for (unsigned char c : text) n += (c & 0xc0) != 0x80 && c != ' ';
    return n;
}

}  // namespace

bool Near(kel::Color a, kel::Color b, float tolerance) {
    // The bound is inclusive and holds for each channel by itself. Between two 8-bit colours, 0.03
    // allows a difference of 7 steps (0.027) but not of 8 (0.031).
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

kel::Color Over(kel::Color top, kel::Color below) {
    // `top` carries straight alpha, not premultiplied. Black at 0.45 over a channel of 168 leaves
    // 168 * 0.55, about 92. The result is opaque, so it can serve as `below` for the next veil.
    auto mix = [&](float t, float b) { return t * top.a + b * (1 - top.a); };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 1};
}

::testing::AssertionResult CornerShowsPalette(const kel::Texture& shot, glm::ivec2 corner,
                                              const std::vector<kel::Color>& backgrounds,
                                              const std::vector<kel::Color>& veils, kel::Color* seen,
                                              float tolerance) {
    kel::Color pixel = Pixel(shot, corner.x, corner.y);
    // Filled before any comparison, so the caller has the colour on a failure as well.
    if (seen) *seen = pixel;
    std::string expected;
    for (kel::Color background : backgrounds) {
        kel::Color shown = background;
        // Each veil goes over the result of the one before, so their order matters as soon as
        // there are two of different colours.
        for (kel::Color veil : veils) shown = Over(veil, shown);
        if (Near(pixel, shown, tolerance)) return ::testing::AssertionSuccess();
        expected += " " + Describe(shown);
    }
    return ::testing::AssertionFailure() << "corner (" << corner.x << ", " << corner.y << ") shows "
                                         << Describe(pixel) << ", none of the backgrounds:" << expected;
}

::testing::AssertionResult PanelShown(const kel::Texture& shot, const kel::Rect& rect, kel::Color background) {
    // Whatever differs from the background counts, in any colour. 70 % each way is about half the
    // rect's area, and 3 % of that may still look like the background.
    float share = ShareOf(shot, rect, 0.7f, [&](kel::Color c) { return !Near(c, background, 0.03f); });
    if (share >= 0.97f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "only " << share * 100 << " % of " << Describe(rect)
                                         << " differs from the background " << Describe(background);
}

::testing::AssertionResult FaceShown(const kel::Texture& shot, const Element& element, float share) {
    // Checked before the lambda dereferences the face. The face colour is compared as it stands,
    // without blending its alpha over what lies beneath.
    if (!element.face) return ::testing::AssertionFailure() << "the element has no face";
    float seen = ShareOf(shot, element.rect, 0.7f, [&](kel::Color c) { return Near(c, *element.face, 0.04f); });
    if (seen >= share) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "its face " << Describe(*element.face) << " fills " << seen * 100
                                         << " % of " << Describe(element.rect) << ", want " << share * 100 << " %";
}

::testing::AssertionResult FaceHidden(const kel::Texture& shot, const Element& element) {
    // An element without a face is a failure, not a hidden one: there is no colour whose absence
    // could be shown.
    if (!element.face) return ::testing::AssertionFailure() << "the element has no face";
    float seen = ShareOf(shot, element.rect, 0.7f, [&](kel::Color c) { return Near(c, *element.face, 0.04f); });
    // The tenth leaves room for stray pixels of a similar colour. A face filling 20 % is neither
    // hidden here nor shown by FaceShown's default of 60 %.
    if (seen <= 0.1f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "its face " << Describe(*element.face) << " still fills " << seen * 100
                                         << " % of " << Describe(element.rect);
}

::testing::AssertionResult ColorShown(const kel::Texture& shot, const kel::Rect& rect, kel::Color color,
                                      int minPixels, float keep) {
    // A count instead of a share, so a thin shape such as a ring can pass in a rect it mostly
    // leaves empty.
    int seen = 0;
    ForMiddle(shot, rect, keep, [&](kel::Color c) { seen += Near(c, color, 0.06f); });
    if (seen >= minPixels) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << seen << " pixels of " << Describe(rect) << " show " << Describe(color)
                                         << ", want at least " << minPixels;
}

::testing::AssertionResult OtherThan(const kel::Texture& shot, const kel::Rect& rect, kel::Color color, float share,
                                     float keep) {
    // Like PanelShown, but the caller chooses the share and the middle, for something that covers
    // only part of a known colour.
    float other = ShareOf(shot, rect, keep, [&](kel::Color c) { return !Near(c, color, 0.04f); });
    if (other >= share) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "only " << other * 100 << " % of " << Describe(rect) << " is other than "
                                         << Describe(color) << ", want " << share * 100 << " %";
}

::testing::AssertionResult InkShown(const kel::Texture& shot, const Element& label, int minPixels) {
    if (!label.label) return ::testing::AssertionFailure() << "the element has no label";
    int inked = 0, all = 0;
    ForMiddle(shot, label.rect, 1.0f, [&](kel::Color c) {
        ++all;
        inked += Near(c, label.label->color, 0.12f);
    });
    // The upper bound rejects a rect flooded with the ink's colour: in one of 300x110, 33000
    // pixels, at most 19800 may match. With the default of 40 pixels, a rect of fewer than 67
    // can't pass, as 60 % of it is below 40.
    if (inked >= minPixels && inked <= all * 0.6f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << inked << " of " << all << " pixels of " << Describe(label.rect)
                                         << " show the ink " << Describe(label.label->color) << ", want at least "
                                         << minPixels << " and at most 60 %";
}

::testing::AssertionResult ReadsAs(const kel::Texture& shot, const Element& element) {
    if (!element.label) return ::testing::AssertionFailure() << "the element has no label";
    const LabelLook& look = *element.label;
    const kel::Rect& rect = element.rect;
    // Near ignores alpha, so an ink that can't be seen has to be turned away before the pixels are
    // compared.
    if (look.color.a <= 0) return ::testing::AssertionFailure() << "'" << look.text << "' is see-through";
    // As GlRenderer::AddText: rasterized at the nearest whole pixel size, on whole pixels.
    int wrapWidth = look.wrap && rect.width >= 1 ? static_cast<int>(rect.width) : 0;
    kel::Texture glyphs = Rasterizer().Render(look.text, kel::TextPixels(look.pixelSize), look.color, look.alignment,
                                              wrapWidth, look.typeface);
    if (glyphs.width == 0) return ::testing::AssertionFailure() << "'" << look.text << "' rasterizes to nothing";
    glm::vec2 size = glm::vec2(glyphs.width, glyphs.height);
    // The free space in the rect is shared out by the alignment's factors, then rounded to a whole
    // pixel. With a factor of 0.5, glyphs 100 wide in a rect 300 wide at x = 50 start at 50 + 200
    // * 0.5 = 150.
    glm::vec2 at = glm::round(rect.Min() + (rect.Size() - size) * glm::vec2(kel::AlignmentX(look.alignment),
                                                                             kel::AlignmentY(look.alignment)));
    std::optional<Match> best;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            Match m = Compare(shot, glyphs, at + glm::vec2(dx, dy), 1, look.color);
            // The offset is chosen by `core` alone and `between` comes from that same offset. On a
            // rect flooded with ink the first offset already has a full core, and its inked gaps
            // fail the label below.
            if (!best || m.core > best->core) best = m;
        }
    // Enough solid pixels to tell: twenty, or four a character for a short
    // word of small thin strokes (two Chinese characters at 12 pixels hold
    // about ten).
    const int enough = std::min(20, 4 * Characters(look.text));
    // Two characters need 8 solid pixels, while eight would need 32 and are capped at 20. Text of
    // spaces alone needs none but still fails, as its `core` is 0.
    if (best->corePixels >= enough && best->core >= 0.85f && best->between <= 0.35f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "'" << look.text << "' in " << Describe(rect) << ": "
                                         << best->core * 100 << " % of its " << best->corePixels
                                         << " solid glyph pixels show the ink " << Describe(look.color) << ", "
                                         << best->between * 100 << " % of the gaps between strokes too";
}

::testing::AssertionResult ShowsPicture(const kel::Texture& shot, const Element& element, int slideY) {
    const kel::Sprite* sprite = element.picture.get();
    if (!sprite || !sprite->texture || sprite->rect.width < 1 || sprite->rect.height < 1)
        return ::testing::AssertionFailure() << "the element has no picture";
    const kel::Rect& rect = element.rect;
    // White leaves the texels' colours as they are when the image has no colour of its own.
    kel::Color tint = element.face.value_or(kel::Color{1, 1, 1, 1});
    glm::vec2 scale = rect.Size() / sprite->rect.Size();
    // The smaller scale fits the whole picture, and the next line centres it. A 160x60 sprite in a
    // 320x90 rect has scales 2 and 1.5, so it is drawn 240x90 with 40 pixels free on either side.
    if (element.preserveAspect) scale = glm::vec2(std::min(scale.x, scale.y));
    glm::vec2 at = rect.Min() + (rect.Size() - sprite->rect.Size() * scale) * 0.5f;

    // Only texels inside an even patch of the picture: filtering at a
    // fractional position blends edges, never the middle of a patch. Drawn
    // smaller, a pixel reads texels further apart, so the patches a picture
    // drawn at 0.56 (a landscape window's column) is told by reach two texels
    // each way; its thin strokes (Chinese) hold few such patches, so the
    // picture shows when its patches of any reach from one to that match.
    const kel::Texture& texture = *sprite->texture;
    glm::ivec2 origin(static_cast<int>(sprite->rect.x), static_cast<int>(sprite->rect.y));
    glm::ivec2 extent(static_cast<int>(sprite->rect.width), static_cast<int>(sprite->rect.height));
    // `centre` is in screen pixels from the drawn picture's top-left corner, and `color` is the
    // tinted colour expected there.
    struct Texel {
        glm::vec2 centre;
        kel::Color color;
    };
    auto patches = [&](int reach) {
        std::vector<Texel> solid;
        // A border of `reach` texels is left out so that no neighbour is read from outside the
        // sprite's rect, which may be only a part of its texture.
        for (int y = reach; y + reach < extent.y; ++y)
            for (int x = reach; x + reach < extent.x; ++x) {
                kel::Color c = texture.GetPixel(origin.x + x, origin.y + y);
                bool even = c.a >= 0.95f;
                for (int dy = -reach; dy <= reach && even; ++dy)
                    for (int dx = -reach; dx <= reach && even; ++dx) {
                        kel::Color n = texture.GetPixel(origin.x + x + dx, origin.y + y + dy);
                        even = n.a >= 0.95f && Near(n, c, 0.05f);
                    }
                if (even)
                    solid.push_back({(glm::vec2(x, y) + 0.5f) * scale, {c.r * tint.r, c.g * tint.g, c.b * tint.b, 1}});
            }
        return solid;
    };
    // Scored over the whole picture and, so a small part (a subtitle in
    // another language) cannot hide behind a large one, part by part.
    constexpr int kParts = 8;
    auto partOf = [&](const Texel& t) {
        // Undoes the scale and maps the texel to one of 8x8 cells. In a 160x60 picture the texel
        // centred at (80.5, 50.5) falls in column 4, row 6, which is index 52. The clamp keeps
        // rounding at the far edge inside the arrays.
        glm::ivec2 cell = glm::clamp(glm::ivec2(t.centre / scale / glm::vec2(extent) * float(kParts)), 0, kParts - 1);
        return cell.y * kParts + cell.x;
    };
    struct Score {
        float all = 0, worstPart = 1;
        std::size_t texels = 0;
        int reach = 1;
    };
    auto score = [&](const std::vector<Texel>& solid, glm::vec2 offset) {
        std::vector<int> hits(kParts * kParts), count(kParts * kParts);
        int total = 0;
        for (const Texel& t : solid) {
            glm::vec2 p = at + offset + t.centre;
            bool hit = Near(Pixel(shot, static_cast<int>(p.x), static_cast<int>(p.y)), t.color, 0.08f);
            total += hit;
            hits[partOf(t)] += hit;
            ++count[partOf(t)];
        }
        Score s;
        s.texels = solid.size();
        s.all = solid.empty() ? 0.0f : static_cast<float>(total) / static_cast<float>(solid.size());
        // Parts with fewer than 8 texels are skipped, as one miss would weigh too much: it leaves
        // 5 of 6 at 0.83, under the 0.85 wanted, but 7 of 8 at 0.875.
        for (int i = 0; i < kParts * kParts; ++i)
            if (count[i] >= 8) s.worstPart = std::min(s.worstPart, static_cast<float>(hits[i]) / count[i]);
        return s;
    };
    // Texels per screen pixel, rounded up: a scale of 0.56 gives 1.79 and so reach 2. Taking off
    // 0.01 keeps a scale a hair under 1 at reach 1.
    const int farthest = std::max(1, static_cast<int>(std::ceil(1.0f / std::min(scale.x, scale.y) - 0.01f)));
    std::optional<Score> told;  // of the farthest reach, for the message
    for (int reach = farthest; reach >= 1; --reach) {
        const std::vector<Texel> solid = patches(reach);
        Score best;
        // With `slideY` 12 this tries dy from -14 to 14. Sideways the picture may be off by 2
        // pixels at most.
        for (int dy = -2 - slideY; dy <= 2 + slideY; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (Score s = score(solid, glm::vec2(dx, dy)); s.all > best.all) best = s;
        // Set again because `best` is still a blank Score when no offset had a single hit, and the
        // message should give the true count.
        best.texels = solid.size();
        best.reach = reach;
        if (best.texels >= 20 && best.all >= 0.97f && best.worstPart >= 0.85f) return ::testing::AssertionSuccess();
        if (!told) told = best;
    }
    return ::testing::AssertionFailure() << "picture '" << sprite->name << "' in " << Describe(rect) << ": at best "
                                         << told->all * 100 << " % of its " << told->texels << " even texels (reach "
                                         << told->reach << ") show (want 97 %), " << told->worstPart * 100
                                         << " % in its worst part (want 85 %)";
}

}  // namespace e2e
