#pragma once
// Turns UTF-8 strings into pictures with SDL2_ttf. Two faces share the work:
// DejaVu Sans for Latin text and DroidSansFallbackFull for Chinese (the CJK
// face has no Latin letters or digits); each character takes the first face
// that has it. A display string (titles, numbers) puts a rounded bold face
// and a bold CJK face in front of both. Lines break at "\n" and, with a wrap width, at spaces or
// between CJK characters (a word longer than a line breaks where it must).
// The Latin and rounded faces are opened on their files at each pixel size; a CJK face once,
// set to each size as it is needed (opening it reads a third of a megabyte of
// tables). FreeType reads glyphs as it needs them, so the CJK face's four
// megabytes stay on disk until a Chinese text is drawn, while its line
// metrics count for every line from the start. SDL_ttf itself is opened when
// the first string is drawn. A missing font is one error line; with no font
// at all (or no SDL_ttf) every string renders empty.
#include <cmath>
#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"
#include "engine/core/Alignment.h"
#include "engine/core/Typeface.h"

typedef struct _TTF_Font TTF_Font;

namespace kel {

// The faces the build copied into its assets (engine/text/CMakeLists.txt),
// Latin first, as asset names (engine/platform/Assets.h); one the assets'
// source lacks is left out. A rasterizer takes asset names, or absolute paths
// of font files on disk (the build's tools draw with the system's fonts).
std::vector<std::string> DefaultFontPaths();
// The build's display faces as asset names, the rounded one first, those
// the assets lack left out (display strings are then drawn in the text faces).
std::vector<std::string> DefaultDisplayFonts();

// Text is rasterized at the whole pixel size nearest its size and drawn so,
// on whole pixels: half a pixel of size is nothing to see, while a stretch
// of a few percent blurs every stroke of a small glyph.
inline int TextPixels(float pixelSize) { return std::max(1, static_cast<int>(std::lround(pixelSize))); }

class TextRasterizer {
public:
    explicit TextRasterizer(const std::vector<std::string>& fontPaths = DefaultFontPaths(),
                            const std::vector<std::string>& displayFonts = DefaultDisplayFonts());
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // Opens SDL_ttf on first use; false without a font or the library.
    bool Ok();
    // Loads SDL_ttf ahead of the first string (from any thread); false when it cannot be opened.
    static bool OpenLibrary();

    // The string in `color` on transparent pixels, lines aligned left,
    // centre or right by `alignment`; wrapWidth > 0 breaks lines that would
    // grow wider. An empty picture (0 x 0) for empty text or a failure. The
    // picture is the rasterizer's own, drawn over by the next Render: a
    // string drawn anew reuses its pixels and the lists that lay it out.
    const Texture& Render(const std::string& text, int pixelSize, Color color, Alignment alignment, int wrapWidth,
                          Typeface typeface = Typeface::Text);

    // Whether some face of `typeface` has a glyph for `c` (else it is drawn
    // as the first face's missing-glyph box); false without fonts or SDL_ttf.
    bool Draws(char32_t c, Typeface typeface = Typeface::Text);

    // Faces opened at a size so far: one per size of the Latin and rounded
    // faces, one for each other face.
    std::size_t FontOpens() const { return opens_; }

private:
    struct Face {
        std::string path;
        bool perSize = false;            // a font for each size (else one, resized)
        std::map<int, TTF_Font*> sizes;  // the per-size face's
        TTF_Font* resized = nullptr;     // another face's one font, now at `size`
        int size = 0;
        bool tried = false;
    };
    struct Run;
    struct Line;

    TTF_Font* Open(const Face& face, int pixelSize);
    // Each of these fills the list of its own below and hands it back.
    const std::vector<TTF_Font*>& Fonts(int pixelSize, Typeface typeface);
    TTF_Font* FontOf(Face& face, int pixelSize);
    const std::vector<Line>& LayOut(const std::u32string& text, const std::vector<TTF_Font*>& fonts, int wrapWidth);
    std::span<const Run> Runs(const std::u32string& text, std::size_t from, std::size_t to,
                              const std::vector<TTF_Font*>& fonts);
    int Width(const std::u32string& text, std::size_t from, std::size_t to, const std::vector<TTF_Font*>& fonts);
    const Texture& Empty();

    std::vector<Face> faces_;   // the text faces, in the order they are asked
    std::vector<Face> display_;  // in front of them in display strings
    // Kept from string to string for their capacity.
    std::vector<TTF_Font*> fonts_;
    std::u32string codes_;
    std::vector<Line> lines_;
    std::vector<int> widths_;
    std::vector<Run> runs_;  // the first runCount_ are the last Runs'
    std::size_t runCount_ = 0;
    Texture picture_;
    bool started_ = false, usable_ = false;
    std::size_t opens_ = 0;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);
void DecodeUtf8(const std::string& text, std::u32string& into);  // into a string kept for its capacity
std::string EncodeUtf8(const std::u32string& text);

}  // namespace kel
