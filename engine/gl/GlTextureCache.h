#pragma once
// GL textures of kel::Texture pictures: uploaded on first use and again when
// the picture's Version() changes, freed once nobody holds the picture. Like
// the mesh cache, entries are found by address and checked by weak reference.
// Meshes sample a picture's own texture (Get); quads take its region (Region),
// packed into the shared atlas when it is small enough, so a panel of
// pictures draws in one call. Also owns the built-in pictures: plain white
// (untextured quads) and a soft round dot (particles).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/Texture.h"
#include "engine/gl/GlAtlas.h"

namespace kel::gl {

class GlTextureCache {
public:
    explicit GlTextureCache(GlAtlas& atlas);
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture of `texture` on its own; White() for none or an empty picture.
    GLuint Get(const std::shared_ptr<Texture>& texture);
    // Where quads find `texture`: its atlas region, or its own texture when
    // too large; WhiteRegion() for none or an empty picture.
    TextureRegion Region(const std::shared_ptr<Texture>& texture);
    GLuint White() const { return white_; }
    // The built-in pictures enter the atlas when first asked for: the atlas's
    // first page (16 MB to clear on a software rasterizer) waits for a quad.
    TextureRegion WhiteRegion();
    TextureRegion DotRegion();
    void DropUnused();

    std::size_t Size() const { return entries_.size() + regions_.size(); }
    std::size_t Uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        GLuint id = 0;
        std::uint64_t version = 0;
    };
    struct RegionEntry {
        std::weak_ptr<Texture> texture;
        AtlasSlot slot;  // or, when it did not fit, a texture of its own:
        GLuint own = 0;
        int width = 0, height = 0;
        std::uint64_t version = 0;
    };
    void Release(RegionEntry& entry);

    GlAtlas& atlas_;
    std::unordered_map<const Texture*, Entry> entries_;
    std::unordered_map<const Texture*, RegionEntry> regions_;
    GLuint white_ = 0;
    AtlasSlot whiteSlot_, dotSlot_;
    std::size_t uploads_ = 0;
};

}  // namespace kel::gl
