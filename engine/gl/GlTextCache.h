#pragma once
// Rendered strings as GL textures, cached by what makes them look different:
// text, face, pixel size, colour (its alpha is applied when drawn), line alignment
// and wrap width. Strings are packed into the shared atlas (a very large one
// gets a texture of its own), so a panel's labels draw in one call. An entry
// nobody asked for during the last kKeepFrames frames is freed at EndFrame,
// so a counter that changes every frame never piles up pictures.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/gl/GlAtlas.h"
#include "engine/render/Texture.h"
#include "engine/text/TextOutline.h"
#include "engine/text/TextRasterizer.h"

namespace kel::gl {

// A rim around the glyphs (TextOutline.h); no width, none.
struct TextRim {
    float width = 0;  // pixels
    Color color{0, 0, 0, 1};
};

struct GlText {
    TextureRegion region;  // texture 0: nothing to draw
    int width = 0, height = 0;  // the string's whole picture, as it is placed
    // The part of that picture the region holds: its visible pixels and a
    // transparent rim, so the rest of a line's box is never drawn; with an
    // outline it reaches past the picture's own edges.
    PixelBox visible;
};

class GlTextCache {
public:
    static constexpr long long kKeepFrames = 120;

    GlTextCache(TextRasterizer& rasterizer, GlAtlas& atlas) : rasterizer_(rasterizer), atlas_(atlas) {}
    ~GlTextCache();
    GlTextCache(const GlTextCache&) = delete;
    GlTextCache& operator=(const GlTextCache&) = delete;

    const GlText& Get(const std::string& text, int pixelSize, Color color, Alignment alignment, int wrapWidth,
                      TextRim rim = {}, Typeface typeface = Typeface::Text);
    void EndFrame();

    std::size_t Size() const { return entries_.size(); }
    std::size_t Renders() const { return renders_; }  // strings rasterized so far

private:
    struct Key {
        std::string text;
        Typeface typeface;
        int pixelSize;
        std::uint32_t rgb;
        int align;
        int wrapWidth;
        int rimQuarters;  // the rim's width in quarter pixels
        std::uint32_t rimRgba;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        GlText gl;
        AtlasSlot slot;  // or a texture of its own in gl.region
        long long lastUsed = 0;
    };
    using Entries = std::unordered_map<Key, Entry, KeyHash>;
    static constexpr std::size_t kSpareNodes = 16;

    void Release(Entry& entry);
    Entries::iterator Insert(const Key& key, const Entry& entry);

    TextRasterizer& rasterizer_;
    GlAtlas& atlas_;
    Entries entries_;
    std::vector<Entries::node_type> spare_;  // nodes of freed entries, to hold new ones
    Key probe_{};
    Texture outlined_;  // a new string with its rim, its storage kept
    std::vector<std::uint8_t> pixels_;  // a new string's visible pixels, on their way to the atlas
    long long frame_ = 0;
    std::size_t renders_ = 0;
};

}  // namespace kel::gl
