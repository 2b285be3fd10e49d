/*
 * Drawing a string runs through one chain: Render decodes it to code points, has Fonts gather the
 * faces at the wanted size, LayOut cut the lines and Width measure them, then draws each line run
 * by run into one RGBA picture. Measuring and drawing both split text with Runs, so they agree on
 * which face draws what. The working lists and the picture are members reused from call to call,
 * so a reference handed back holds only until the next call that refills it. Ttf() may be used
 * only once LoadTtf has succeeded; Render and Draws see to that by asking Ok() first.
 */
#include "engine/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"
#include "engine/platform/AssetStream.h"
#include "engine/platform/Assets.h"

namespace kel {

namespace {

// SDL_ttf is opened when the first string is drawn: kelvorin --help and a
// headless run never load it, nor FreeType and HarfBuzz behind it, and a
// window shows its first frame before it is loaded.
struct TtfApi {
    // decltype takes each signature from SDL_ttf's header without referring to the function
    // itself, so the program needs no link to the library.
    decltype(&TTF_WasInit) WasInit = nullptr;
    decltype(&TTF_Init) Init = nullptr;
    decltype(&TTF_OpenFontRW) OpenFontRW = nullptr;
    decltype(&TTF_CloseFont) CloseFont = nullptr;
    decltype(&TTF_SetFontSize) SetFontSize = nullptr;
    decltype(&TTF_GlyphIsProvided32) GlyphIsProvided32 = nullptr;
    decltype(&TTF_SizeUTF8) SizeUTF8 = nullptr;
    decltype(&TTF_FontLineSkip) FontLineSkip = nullptr;
    decltype(&TTF_FontAscent) FontAscent = nullptr;
    decltype(&TTF_RenderUTF8_Blended) RenderUTF8_Blended = nullptr;
};

SharedLibrary& TtfLibrary() {
    // A single object for the whole program: LoadTtf binds from it, and Ok reads the reason for a
    // failure from the same one.
    static SharedLibrary library({"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"});
    return library;
}

// nullptr when the library or one of its functions is missing.
const TtfApi* LoadTtf() {
    // The static's initializer runs once even when several threads arrive together, the others
    // waiting for it; OpenLibrary relies on this. A failure is kept as nullptr and not tried
    // again.
    static const TtfApi* api = [] {
        static TtfApi a;
        SharedLibrary& l = TtfLibrary();
        // The chain stops at the first function that cannot be bound, and the half-filled table is
        // then never handed out.
        bool ok = l.Bind(a.WasInit, "TTF_WasInit") && l.Bind(a.Init, "TTF_Init") &&
                  l.Bind(a.OpenFontRW, "TTF_OpenFontRW") && l.Bind(a.CloseFont, "TTF_CloseFont") &&
                  l.Bind(a.SetFontSize, "TTF_SetFontSize") &&
                  l.Bind(a.GlyphIsProvided32, "TTF_GlyphIsProvided32") && l.Bind(a.SizeUTF8, "TTF_SizeUTF8") &&
                  l.Bind(a.FontLineSkip, "TTF_FontLineSkip") && l.Bind(a.FontAscent, "TTF_FontAscent") &&
                  l.Bind(a.RenderUTF8_Blended, "TTF_RenderUTF8_Blended");
        return ok ? &a : nullptr;
    }();
    return api;
}

// Past the constructor, which gives up without the library, it is there.
const TtfApi& Ttf() { return *LoadTtf(); }

}  // namespace

namespace {

// The order counts: Runs asks the faces front to back, and the first readable one of each list
// becomes its per-size face.
constexpr const char* kFontFiles[] = {"fonts/DejaVuSans.ttf", "fonts/DroidSansFallbackFull.ttf"};
constexpr const char* kDisplayFontFiles[] = {"fonts/KelvorinRounded-Bold.ttf", "fonts/NotoSansCJKsc-Bold.otf"};

// Clamped before scaling, so 1.2 gives 255 instead of wrapping in the cast; 0.5 gives 127.5,
// rounded to 128.
std::uint8_t Byte(float channel) { return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)); }

// 0x3000 is the full-width space of CJK text. A newline is not listed because LayOut has already
// split on it.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
// Chinese and Japanese text may break between any two characters.
bool IsCjk(char32_t c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }

// Draws `run` (alpha coverage in a uniform colour) into `picture` at (x, y).
void Composite(Texture& picture, SDL_Surface* run, int x, int y) {
    // RGBA32 means the bytes lie as R, G, B, A on any machine, the order of Texture's pixels, so
    // they can be copied straight across below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(run, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= picture.height) continue;
        // Rows are stepped by pitch, as SDL may pad a row beyond its w * 4 bytes.
        const std::uint8_t* src = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(row) * rgba->pitch;
        for (int col = 0; col < rgba->w; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= picture.width) continue;
            std::uint8_t* dst = &picture.pixels[(static_cast<std::size_t>(ty) * picture.width + tx) * 4];
            const std::uint8_t* s = src + col * 4;
            // Coverage adds up where runs overlap: 128 over 128 gives 128 + 128 * 127 / 255 = 191,
            // and the sum cannot pass 255. The colour is simply copied, which holds only because
            // all runs of a picture share one colour.
            int alpha = s[3] + dst[3] * (255 - s[3]) / 255;
            std::memcpy(dst, s, 3);
            dst[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

}  // namespace

// Neighbouring characters of a line drawn by the same face. `font` is an index into the list Fonts
// returned, not into faces_ or display_.
struct TextRasterizer::Run {
    std::size_t font;
    std::string utf8;
};

// Only indices into the decoded string. A blank line has from == to and still takes a full line's
// height.
struct TextRasterizer::Line {
    std::size_t from, to;  // code points [from, to), trailing spaces trimmed
};

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    DecodeUtf8(text, out);
    return out;
}

// A malformed sequence yields one U+FFFD and moves on by a single byte, so decoding finds its
// footing again: E4 BD 41 becomes U+FFFD, U+FFFD, 'A'.
void DecodeUtf8(const std::string& text, std::u32string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length; 0 marks a stray continuation byte or an
        // invalid lead, whose `cp` is never used.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        bool ok = length > 0 && i + length <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            ok = (next >> 6) == 2;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 << 6 | 0x29 =
            // 0xE9.
            cp = cp << 6 | (next & 0x3F);
        }
        out.push_back(ok && cp <= 0x10FFFF ? cp : 0xFFFD);
        i += ok ? static_cast<std::size_t>(length) : 1;
    }
}

// Shifts bind tighter than & and |, so each byte takes its six bits after the shift: U+4E2D
// becomes E4 B8 AD.
std::string EncodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<std::string> DefaultFontPaths() {
    std::vector<std::string> found;
    for (const char* name : kFontFiles)
        if (Assets::Has(name)) found.emplace_back(name);
    return found;
}

std::vector<std::string> DefaultDisplayFonts() {
    std::vector<std::string> found;
    for (const char* name : kDisplayFontFiles)
        if (Assets::Has(name)) found.emplace_back(name);
    return found;
}

namespace {

// A font given by absolute path is a file on disk (the tools' fonts); any
// other is an asset.
SDL_RWops* OpenFontFile(const std::string& font) {
    return font.starts_with('/') ? SDL_RWFromFile(font.c_str(), "rb") : OpenAsset(font);
}

}  // namespace

namespace {

// Checks only that the file opens and is not empty, without SDL_ttf, so building a rasterizer does
// not load the library. A file that is no font shows up later, in Open.
bool Readable(const std::string& path) {
    SDL_RWops* file = OpenFontFile(path);
    Sint64 size = file ? SDL_RWsize(file) : -1;
    if (file) SDL_RWclose(file);
    if (size <= 0) log::Error(ErrorItem::FontUnreadable, {path});
    return size > 0;
}

}  // namespace

TextRasterizer::TextRasterizer(const std::vector<std::string>& fontPaths, const std::vector<std::string>& displayFonts) {
    auto add = [](std::vector<Face>& faces, const std::string& path, bool perSize) {
        Face& face = faces.emplace_back();
        face.path = path;
        face.perSize = perSize;
    };
    // faces_.empty() is read before the face is added, so the first readable path gets a font per
    // size, even when an earlier path was left out.
    for (const std::string& path : fontPaths)
        if (Readable(path)) add(faces_, path, faces_.empty());
    if (faces_.empty()) log::Error(ErrorItem::NoFont);
    for (const std::string& path : displayFonts)
        if (Readable(path)) add(display_, path, display_.empty());
}

TextRasterizer::~TextRasterizer() {
    for (std::vector<Face>* faces : {&faces_, &display_})
        for (Face& face : *faces) {
            // The map may hold nullptr for sizes that failed. A font that is not null proves the
            // library was loaded, so Ttf() is valid here.
            for (auto& [size, font] : face.sizes)
                if (font) Ttf().CloseFont(font);
            if (face.resized) Ttf().CloseFont(face.resized);
        }
}

// Only loads and binds the library; starting it with TTF_Init is left to Ok.
bool TextRasterizer::OpenLibrary() { return LoadTtf() != nullptr; }

// With no face it returns before touching the library. started_ is set ahead of the attempt, so a
// failure is logged once and later calls just return usable_. Init is skipped when SDL_ttf is
// already running, for instance from another rasterizer.
bool TextRasterizer::Ok() {
    if (faces_.empty()) return false;
    if (!started_) {
        started_ = true;
        if (!LoadTtf())
            log::Error(ErrorItem::NoTtf, {TtfLibrary().Error()});
        else if (!Ttf().WasInit() && Ttf().Init() != 0)
            log::Error(ErrorItem::TtfNotStarted, {TTF_GetError()});
        else
            usable_ = true;
    }
    return usable_;
}

TTF_Font* TextRasterizer::Open(const Face& face, int pixelSize) {
    ++opens_;
    SDL_RWops* file = OpenFontFile(face.path);
    // The 1 hands the stream to SDL_ttf, which closes it with the font or when opening fails. It
    // must not be closed here, since glyphs are read from it later. opens_ counts failed attempts
    // too.
    TTF_Font* font = file ? Ttf().OpenFontRW(file, 1, pixelSize) : nullptr;
    if (!font) log::Error(ErrorItem::FontSizeUnusable, {std::to_string(pixelSize), TTF_GetError()});
    return font;
}

// The Latin and display faces, drawn at every size, keep a font per size
// with its own glyph cache; a fallback face is opened once and set to the
// size asked for.
TTF_Font* TextRasterizer::FontOf(Face& face, int pixelSize) {
    if (face.perSize) {
        auto it = face.sizes.find(pixelSize);
        if (it == face.sizes.end())
            it = face.sizes.emplace(pixelSize, Open(face, pixelSize)).first;  // a failure is remembered: one line per size
        return it->second;
    }
    if (!face.tried) {
        face.tried = true;  // a failure is said once
        face.resized = Open(face, pixelSize);
        face.size = pixelSize;
    } else if (face.resized && face.size != pixelSize && Ttf().SetFontSize(face.resized, pixelSize) == 0) {
        // Updated only after the resize succeeded, so `size` keeps telling what the font is really
        // set to and the check below can leave it out.
        face.size = pixelSize;
    }
    return face.size == pixelSize ? face.resized : nullptr;  // left out at a size it cannot take
}

// Faces that fail at this size are left out, so indices may differ between calls. A resized face
// is one shared font: asking for another size also changes it for whoever still holds an earlier
// list.
const std::vector<TTF_Font*>& TextRasterizer::Fonts(int pixelSize, Typeface typeface) {
    std::vector<TTF_Font*>& fonts = fonts_;
    fonts.clear();
    if (typeface == Typeface::Display)
        for (Face& face : display_)
            if (TTF_Font* font = FontOf(face, pixelSize)) fonts.push_back(font);
    for (Face& face : faces_)
        if (TTF_Font* font = FontOf(face, pixelSize)) fonts.push_back(font);
    return fonts;
}

// Which glyphs a face has does not depend on size, so one fixed probe size serves and costs a
// per-size face at most one extra font.
bool TextRasterizer::Draws(char32_t c, Typeface typeface) {
    if (!Ok()) return false;
    constexpr int kProbeSize = 32;
    for (TTF_Font* font : Fonts(kProbeSize, typeface))
        if (Ttf().GlyphIsProvided32(font, c)) return true;
    return false;
}

// Each character goes to the first font that has it, and a new run starts when the font changes:
// "Hi中" with a Latin and a CJK face gives "Hi" and "中". `fonts` must not be empty. The span is
// overwritten by the next Runs, and so by Width too.
std::span<const TextRasterizer::Run> TextRasterizer::Runs(const std::u32string& text, std::size_t from,
                                                          std::size_t to, const std::vector<TTF_Font*>& fonts) {
    runCount_ = 0;
    for (std::size_t i = from; i < to; ++i) {
        std::size_t face = 0;
        while (face < fonts.size() && !Ttf().GlyphIsProvided32(fonts[face], text[i])) ++face;
        if (face == fonts.size()) face = 0;  // nobody has it: the first face's missing-glyph box
        if (runCount_ == 0 || runs_[runCount_ - 1].font != face) {
            // runs_ never shrinks; runCount_ alone tells how many entries are live.
            if (runCount_ == runs_.size()) runs_.emplace_back();
            runs_[runCount_].font = face;
            runs_[runCount_++].utf8.clear();  // the string keeps its capacity
        }
        runs_[runCount_ - 1].utf8 += EncodeUtf8(std::u32string(1, text[i]));
    }
    return {runs_.data(), runCount_};
}

// Adds up the runs' widths; one that cannot be measured counts as 0, and an empty range is 0 wide.
int TextRasterizer::Width(const std::u32string& text, std::size_t from, std::size_t to,
                          const std::vector<TTF_Font*>& fonts) {
    int total = 0;
    for (const Run& run : Runs(text, from, to, fonts)) {
        int w = 0, h = 0;
        if (Ttf().SizeUTF8(fonts[run.font], run.utf8.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

// Greedy wrapping, paragraph by paragraph: each line takes as many whole words as fit within
// wrapWidth.
const std::vector<TextRasterizer::Line>& TextRasterizer::LayOut(const std::u32string& text,
                                                                const std::vector<TTF_Font*>& fonts, int wrapWidth) {
    // Trailing spaces are neither measured nor drawn, so a space after the last word cannot push
    // that word to the next line.
    auto trimmed = [&](std::size_t from, std::size_t to) {
        while (to > from && IsSpace(text[to - 1])) --to;
        return Line{from, to};
    };
    auto fits = [&](std::size_t from, std::size_t to) {
        Line l = trimmed(from, to);
        return Width(text, l.from, l.to, fonts) <= wrapWidth;
    };
    std::vector<Line>& lines = lines_;
    lines.clear();
    // <= lets a text ending in a newline produce a last blank line: "a\n" gives two lines.
    for (std::size_t paragraph = 0; paragraph <= text.size();) {
        std::size_t end = std::min(text.find(U'\n', paragraph), text.size());
        // A break may follow a space, come before or after a CJK character, and ends the paragraph.
        auto breaksAfter = [&](std::size_t i) {
            // The end test comes first, which keeps text[i + 1] inside the paragraph.
            return i + 1 == end || IsSpace(text[i]) || IsCjk(text[i]) || IsCjk(text[i + 1]);
        };
        if (wrapWidth <= 0 || paragraph == end) lines.push_back(trimmed(paragraph, end));
        for (std::size_t start = paragraph; wrapWidth > 0 && start < end;) {
            std::size_t cut = start;  // the longest run of whole words that fits
            for (std::size_t i = start; i < end; ++i)
                if (breaksAfter(i)) {
                    // For "one two three" where only "one two" fits, cut moves to 4, then 8, and
                    // the third word stops the search.
                    if (!fits(start, i + 1)) break;
                    cut = i + 1;
                }
            if (cut == start) {  // one word wider than the line: break inside it
                // One character is taken even if it is too wide itself; otherwise start would not
                // advance and the loop would never end.
                cut = start + 1;
                while (cut < end && fits(start, cut + 1)) ++cut;
            }
            lines.push_back(trimmed(start, cut));
            start = cut;
            while (start < end && IsSpace(text[start])) ++start;  // the next line starts with a word
        }
        paragraph = end + 1;
    }
    return lines;
}

const Texture& TextRasterizer::Empty() {
    picture_.width = picture_.height = 0;
    picture_.pixels.clear();
    return picture_;
}

const Texture& TextRasterizer::Render(const std::string& text, int pixelSize, Color color, Alignment alignment,
                                      int wrapWidth, Typeface typeface) {
    // The cheap checks come first, so an empty string does not load SDL_ttf.
    if (text.empty() || pixelSize <= 0 || !Ok()) return Empty();
    // Sizes above 512 are drawn at 512.
    const std::vector<TTF_Font*>& fonts = Fonts(std::min(pixelSize, 512), typeface);
    if (fonts.empty()) return Empty();
    std::u32string& codes = codes_;
    DecodeUtf8(text, codes);
    const std::vector<Line>& lines = LayOut(codes, fonts, wrapWidth);

    // The tallest metrics of all the fonts, used or not, so line height does not change with the
    // characters in the string.
    int lineSkip = 0, ascent = 0;
    for (TTF_Font* f : fonts) {
        lineSkip = std::max(lineSkip, Ttf().FontLineSkip(f));
        ascent = std::max(ascent, Ttf().FontAscent(f));
    }
    std::vector<int>& widths = widths_;
    widths.clear();
    int width = 0;
    for (const Line& l : lines) width = std::max(width, widths.emplace_back(Width(codes, l.from, l.to, fonts)));
    // Nothing to draw, as with a string of only spaces or newlines.
    if (width <= 0) return Empty();
    Texture& picture = picture_;
    picture.name = "text";
    picture.width = width;
    picture.height = lineSkip * static_cast<int>(lines.size());
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height * 4, 0);  // transparent

    // Opaque on purpose of coverage: the picture's alpha comes from the glyphs alone, and color.a
    // plays no part.
    SDL_Color fg{Byte(color.r), Byte(color.g), Byte(color.b), 255};
    for (std::size_t n = 0; n < lines.size(); ++n) {
        // The slack left of the line: in a picture 100 wide, a line of 60 at factor 0.5 starts at
        // 20.
        int x = static_cast<int>(std::lround((width - widths[n]) * AlignmentX(alignment)));
        int top = static_cast<int>(n) * lineSkip;
        for (const Run& run : Runs(codes, lines[n].from, lines[n].to, fonts)) {
            TTF_Font* font = fonts[run.font];
            SDL_Surface* drawn = Ttf().RenderUTF8_Blended(font, run.utf8.c_str(), fg);
            if (!drawn) continue;
            // Puts all runs on one baseline: with a line ascent of 30, a font whose own ascent is
            // 28 is drawn 2 pixels lower.
            Composite(picture, drawn, x, top + ascent - Ttf().FontAscent(font));
            int w = 0, h = 0;
            // Advances by the same measure Width used, so the runs end where the line's width
            // says. The surface's width is the fallback, so it is freed only afterwards.
            x += Ttf().SizeUTF8(font, run.utf8.c_str(), &w, &h) == 0 ? w : drawn->w;
            SDL_FreeSurface(drawn);
        }
    }
    return picture;
}

}  // namespace kel
