/*
 * Keeps one GL texture per living picture, keyed by the picture's address. Get compares the stored
 * weak reference and version to decide between reusing, replacing and creating a texture, while
 * DropUnused frees those whose picture is gone. Each function that makes or deletes textures needs
 * the GL context current, the destructor included.
 */
#include "engine/render/gl/GlTextureCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kel::gl {

namespace {

constexpr int kDotSize = 64;

// White with an alpha that falls off smoothly towards the rim.
std::vector<std::uint8_t> DotPixels() {
    // Filled with 255 so only alpha is written below; the rim stays white under zero alpha, and
    // linear filtering brings in no dark fringe.
    std::vector<std::uint8_t> pixels(kDotSize * kDotSize * 4, 255);
    for (int y = 0; y < kDotSize; ++y)
        for (int x = 0; x < kDotSize; ++x) {
            float dx = (x + 0.5f) / kDotSize * 2 - 1, dy = (y + 0.5f) / kDotSize * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            // Opaque up to radius 0.75, then fading to 0 at radius 1: at 0.9 the alpha is 0.4,
            // stored as 102.
            float alpha = std::clamp((1.0f - r) / 0.25f, 0.0f, 1.0f);
            pixels[(y * kDotSize + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    return pixels;
}

// Size and pixels are public and can disagree; this keeps glTexImage2D from reading past the
// vector.
bool Drawable(const Texture& t) {
    return t.width > 0 && t.height > 0 && t.pixels.size() >= static_cast<std::size_t>(t.width) * t.height * 4;
}

}  // namespace

GLuint UploadTexture(const std::uint8_t* pixels, int width, int height, bool smooth) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // GL's default minifying filter expects mipmaps, and with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

GlTextureCache::GlTextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = UploadTexture(white, 1, 1, false);
    dot_ = UploadTexture(DotPixels().data(), kDotSize, kDotSize, true);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &dot_);
}

GLuint GlTextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture || !Drawable(*texture)) return white_;
    auto it = entries_.find(texture.get());
    // A new picture can sit at a freed one's address, so the key alone proves nothing; the weak
    // reference must still lead to this very object.
    if (it != entries_.end() && it->second.texture.lock() == texture) {
        if (it->second.version == texture->Version()) return it->second.id;
        glDeleteTextures(1, &it->second.id);  // edited since: upload again
    } else if (it != entries_.end()) {
        glDeleteTextures(1, &it->second.id);  // a freed picture's address
    }
    ++uploads_;
    // `smooth` is read only at upload, so changing it on a cached picture takes effect after
    // MarkChanged.
    Entry entry{texture, UploadTexture(texture->pixels.data(), texture->width, texture->height, texture->smooth),
                texture->Version()};
    entries_[texture.get()] = entry;
    return entry.id;
}

void GlTextureCache::DropUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.id);
            // erase returns the next entry, so the loop advances by itself only when nothing was
            // removed.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace kel::gl
