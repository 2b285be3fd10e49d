#pragma once
// GL textures of kel::Texture pictures: uploaded on first use and again when
// the picture's Version() changes, freed once nobody holds the picture. Like
// the mesh cache, entries are found by address and checked by weak reference.
// Also owns the built-in textures: plain white (untextured quads) and a soft
// round dot (particles).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/Texture.h"

namespace kel::gl {

// Uploads RGBA8 pixels (top row first) into a new GL texture.
GLuint UploadTexture(const std::uint8_t* pixels, int width, int height, bool smooth);

class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture of `texture`; White() for none or an empty picture.
    GLuint Get(const std::shared_ptr<Texture>& texture);
    GLuint White() const { return white_; }
    GLuint Dot() const { return dot_; }
    void DropUnused();

    std::size_t Size() const { return entries_.size(); }
    std::size_t Uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        GLuint id = 0;
        std::uint64_t version = 0;
    };
    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
    GLuint dot_ = 0;
    std::size_t uploads_ = 0;
};

}  // namespace kel::gl
