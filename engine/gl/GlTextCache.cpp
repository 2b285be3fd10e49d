#include "engine/gl/GlTextCache.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/gl/GlTextureCache.h"

namespace kel::gl {

namespace {
// Alpha is left out: strings are rasterized opaque and faded when drawn.
std::uint32_t PackRgb(Color c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}
std::uint32_t PackRgba(Color c) {
    return PackRgb(c) << 8 | static_cast<std::uint32_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
}
}  // namespace

std::size_t GlTextCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    for (std::size_t part : {static_cast<std::size_t>(k.pixelSize), static_cast<std::size_t>(k.rgb),
                             static_cast<std::size_t>(k.align), static_cast<std::size_t>(k.wrapWidth),
                             static_cast<std::size_t>(k.rimQuarters), static_cast<std::size_t>(k.rimRgba),
                             static_cast<std::size_t>(k.typeface)})
        h ^= part + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

GlTextCache::~GlTextCache() {
    for (auto& [key, entry] : entries_) Release(entry);
}

void GlTextCache::Release(Entry& entry) {
    // The slot decides who owns the pixels: a region in the atlas shares its texture with others,
    // so only a texture without a slot is deleted here.
    if (entry.slot)
        atlas_.Remove(entry.slot);
    else if (entry.gl.region.texture)
        glDeleteTextures(1, &entry.gl.region.texture);
    entry.gl = {};
}

const GlText& GlTextCache::Get(const std::string& text, int pixelSize, Color color, Alignment alignment,
                               int wrapWidth, TextRim rim, Typeface typeface) {
    // Looked up through a key kept for its string's capacity: a copy made for
    // each label drawn would allocate every frame.
    Key& key = probe_;
    key.text = text;
    key.typeface = typeface;
    key.pixelSize = pixelSize;
    key.rgb = PackRgb(color);
    key.align = static_cast<int>(alignment);
    key.wrapWidth = std::max(wrapWidth, 0);
    key.rimQuarters = rim.width > 0 ? static_cast<int>(std::lround(rim.width * 4)) : 0;
    key.rimRgba = key.rimQuarters ? PackRgba(rim.color) : 0;
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        ++renders_;
        const Texture& rendered = rasterizer_.Render(text, pixelSize, color, alignment, key.wrapWidth, typeface);
        // The rim grows the picture on every side; the string keeps its place.
        const int pad = key.rimQuarters ? OutlinePadding(key.rimQuarters / 4.0f) : 0;
        if (pad) OutlineText(rendered, key.rimQuarters / 4.0f, rim.color, outlined_);
        const Texture& picture = pad ? outlined_ : rendered;
        Entry entry;
        entry.lastUsed = frame_;
        PixelBox visible = VisibleBox(picture, 1);
        if (!visible.Empty()) {
            PixelsIn(picture, visible, pixels_);
            entry.slot = atlas_.Add(pixels_.data(), visible.width, visible.height, true);
            entry.gl.region = entry.slot ? atlas_.Region(entry.slot)
                                         : TextureRegion{UploadTexture(pixels_.data(), visible.width, visible.height,
                                                                       true)};
            entry.gl.width = rendered.width;
            entry.gl.height = rendered.height;
            entry.gl.visible = visible;
            entry.gl.visible.x -= pad;
            entry.gl.visible.y -= pad;
        }
        it = Insert(key, entry);
    }
    it->second.lastUsed = frame_;
    // Read again each time: the string's atlas page may have grown since.
    if (it->second.slot) it->second.gl.region = atlas_.Region(it->second.slot);
    return it->second.gl;
}

// A counter that changes makes a new string as an old one goes: the old
// one's node (and its string's capacity) holds the new one.
GlTextCache::Entries::iterator GlTextCache::Insert(const Key& key, const Entry& entry) {
    if (spare_.empty()) return entries_.emplace(key, entry).first;
    Entries::node_type node = std::move(spare_.back());
    spare_.pop_back();
    // A key can be changed only while its node is outside the map.
    node.key() = key;
    node.mapped() = entry;
    return entries_.insert(std::move(node)).position;
}

void GlTextCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With kKeepFrames at N, an entry last drawn in frame 10 goes once the counter reaches 11
        // + N.
        if (frame_ - it->second.lastUsed <= kKeepFrames) {
            ++it;
            continue;
        }
        Release(it->second);
        // Step past the entry first, as removing it would leave the loop's iterator unusable.
        auto gone = it++;
        if (spare_.size() < kSpareNodes)
            spare_.push_back(entries_.extract(gone));
        else
            entries_.erase(gone);
    }
}

}  // namespace kel::gl
