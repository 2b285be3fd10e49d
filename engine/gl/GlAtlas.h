#pragma once
// Small pictures packed into shared GL textures (pages), so quads of many
// pictures and strings draw in one call: UI images, strings, sprites and
// particles all sample the same page. Each picture keeps a gutter of its own
// edge pixels around it, so linear filtering at its rim reads what
// clamp-to-edge would. Smooth and pixel-exact (nearest) pictures live on
// pages of their own filter. A page that fills up is followed by another; a
// page left empty is freed.
//
// A page is as wide as the page size but only as tall as what it holds needs
// (kFirstRows, doubled as needed): it grows when a picture lands below its
// last row, into a new, taller texture that takes the old one's pixels. A region
// (texture and coordinates) is therefore good for the frame it was read in:
// read it again from the slot each frame. The texture a page leaves stays
// until EndFrame, so triangles already queued with it still draw.
#include <cstdint>
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/AtlasPacker.h"

namespace kel::gl {

// Uploads RGBA8 pixels (top row first; none: left undefined) into a new GL
// texture, clamped at its edges, filtered linearly when smooth.
GLuint UploadTexture(const std::uint8_t* pixels, int width, int height, bool smooth);

// Where a picture lies: its GL texture and the part of it the picture
// covers, as texture coordinates (min = top-left).
struct TextureRegion {
    GLuint texture = 0;
    glm::vec2 uvMin{0, 0}, uvMax{1, 1};
    glm::vec2 Map(glm::vec2 uv) const { return uvMin + uv * (uvMax - uvMin); }
};

struct AtlasSlot {
    int page = -1;  // -1: not in the atlas
    AtlasRect rect; // with the gutter
    int width = 0, height = 0;
    explicit operator bool() const { return page >= 0; }
};

class GlAtlas {
public:
    static constexpr int kGutter = 1;

    // Pages of pageSize (clamped to what the driver allows); pictures larger
    // than half a page on a side are left to their own textures.
    explicit GlAtlas(int pageSize = 2048);
    ~GlAtlas();
    GlAtlas(const GlAtlas&) = delete;
    GlAtlas& operator=(const GlAtlas&) = delete;

    bool Fits(int width, int height) const;
    // Packs RGBA8 pixels (top row first); an empty slot when it does not fit.
    AtlasSlot Add(const std::uint8_t* pixels, int width, int height, bool smooth);
    // New pixels of the slot's own size.
    void Update(const AtlasSlot& slot, const std::uint8_t* pixels);
    void Remove(AtlasSlot& slot);
    TextureRegion Region(const AtlasSlot& slot) const;

    // Frees the textures pages grew out of during the frame.
    void EndFrame();

    static constexpr int kFirstRows = 256;
    int PageSize() const { return pageSize_; }
    int PageCount() const;  // pages in use
    int PageHeight(int page) const;  // rows of the page's texture; 0 when not in use

private:
    struct Page {
        GLuint texture = 0;
        int height = 0;  // rows of the texture: the packer places rects anywhere on the square
        bool smooth = true;
        std::unique_ptr<AtlasPacker> packer;
    };
    // Makes the page's texture at least `rows` tall.
    void Reach(Page& page, int rows);

    int pageSize_;
    std::vector<Page> pages_;  // a freed page keeps its place (texture 0) so slots stay valid
    std::vector<GLuint> outgrown_;  // textures pages grew out of this frame
    std::vector<std::uint8_t> scratch_;
};

}  // namespace kel::gl
