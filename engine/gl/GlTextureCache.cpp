/*
 * Uploads pictures to GL and hands back either a texture of their own or a region for quads,
 * uploading again only when a picture's version has changed. The two lookups keep separate maps,
 * so a picture asked for both ways is uploaded and counted twice. Both maps are keyed by address
 * and hold weak references, which is why a hit is confirmed before use. GL textures of pictures
 * that have died stay until DropUnused, a reuse of the address or the destructor releases them.
 */
#include "engine/gl/GlTextureCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kel::gl {

namespace {

constexpr int kDotSize = 64;

// White with an alpha that falls off smoothly towards the rim.
std::vector<std::uint8_t> DotPixels() {
    std::vector<std::uint8_t> pixels(kDotSize * kDotSize * 4, 255);
    for (int y = 0; y < kDotSize; ++y)
        for (int x = 0; x < kDotSize; ++x) {
            // Texel centres mapped to -1..1: column 0 gives 0.5 / 64 * 2 - 1 = -0.984 and column
            // 63 gives 0.984, so the dot is symmetric.
            float dx = (x + 0.5f) / kDotSize * 2 - 1, dy = (y + 0.5f) / kDotSize * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            // Full inside r = 0.75, then down to 0 at r = 1: r = 0.9 gives 0.4, stored as 102. The
            // clamp keeps the corners, where r is about 1.39, at 0.
            float alpha = std::clamp((1.0f - r) / 0.25f, 0.0f, 1.0f);
            pixels[(y * kDotSize + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    return pixels;
}

// The cast widens the product before it can overflow int, and a pixel array shorter than width *
// height * 4 bytes counts as empty rather than being read past its end.
bool Drawable(const Texture& t) {
    return t.width > 0 && t.height > 0 && t.pixels.size() >= static_cast<std::size_t>(t.width) * t.height * 4;
}

}  // namespace

GlTextureCache::GlTextureCache(GlAtlas& atlas) : atlas_(atlas) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = UploadTexture(white, 1, 1, false);
}

TextureRegion GlTextureCache::WhiteRegion() {
    if (!whiteSlot_) {
        // Two texels, so a quad's corners sample inside the white even at the rim.
        const std::uint8_t block[2 * 2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                               255, 255, 255, 255, 255, 255, 255, 255};
        whiteSlot_ = atlas_.Add(block, 2, 2, true);
    }
    return atlas_.Region(whiteSlot_);
}

TextureRegion GlTextureCache::DotRegion() {
    if (!dotSlot_) dotSlot_ = atlas_.Add(DotPixels().data(), kDotSize, kDotSize, true);
    return atlas_.Region(dotSlot_);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
    for (auto& [key, entry] : regions_) Release(entry);
    glDeleteTextures(1, &white_);
    atlas_.Remove(whiteSlot_);
    atlas_.Remove(dotSlot_);
}

GLuint GlTextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture || !Drawable(*texture)) return white_;
    auto it = entries_.find(texture.get());
    if (it != entries_.end() && it->second.texture.lock() == texture) {
        if (it->second.version == texture->Version()) return it->second.id;
        glDeleteTextures(1, &it->second.id);  // edited since: upload again
    } else if (it != entries_.end()) {
        glDeleteTextures(1, &it->second.id);  // a freed picture's address
    }
    ++uploads_;
    Entry entry{texture, UploadTexture(texture->pixels.data(), texture->width, texture->height, texture->smooth),
                texture->Version()};
    entries_[texture.get()] = entry;
    return entry.id;
}

void GlTextureCache::Release(RegionEntry& entry) {
    atlas_.Remove(entry.slot);
    if (entry.own) glDeleteTextures(1, &entry.own);
    // Zeroed so a later Release of the same entry does not delete the texture a second time.
    entry.own = 0;
}

TextureRegion GlTextureCache::Region(const std::shared_ptr<Texture>& texture) {
    if (!texture || !Drawable(*texture)) return WhiteRegion();
    auto [it, added] = regions_.try_emplace(texture.get());
    RegionEntry& entry = it->second;
    if (!added && entry.texture.lock() == texture && entry.version == texture->Version())
        return entry.slot ? atlas_.Region(entry.slot) : TextureRegion{entry.own};
    ++uploads_;
    // Decided before the fields below are overwritten. A picture with a texture of its own has no
    // slot, so an edit to it goes through Release and Add again.
    bool sameSize = !added && entry.texture.lock() == texture && entry.width == texture->width &&
                    entry.height == texture->height && entry.slot;
    if (sameSize) {
        atlas_.Update(entry.slot, texture->pixels.data());  // edited in place
    } else {
        Release(entry);  // a freed picture's address, or a new size
        entry.slot = atlas_.Add(texture->pixels.data(), texture->width, texture->height, texture->smooth);
        if (!entry.slot)
            entry.own = UploadTexture(texture->pixels.data(), texture->width, texture->height, texture->smooth);
    }
    entry.texture = texture;
    entry.width = texture->width;
    entry.height = texture->height;
    entry.version = texture->Version();
    return entry.slot ? atlas_.Region(entry.slot) : TextureRegion{entry.own};
}

void GlTextureCache::DropUnused() {
    std::erase_if(entries_, [](auto& kv) {
        if (!kv.second.texture.expired()) return false;
        glDeleteTextures(1, &kv.second.id);
        return true;
    });
    for (auto it = regions_.begin(); it != regions_.end();) {
        if (!it->second.texture.expired()) {
            ++it;
            continue;
        }
        // Release comes before the erase, since the entry holds the id needed to delete its own
        // texture.
        Release(it->second);
        it = regions_.erase(it);
    }
}

}  // namespace kel::gl
