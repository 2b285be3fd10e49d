/*
 * Packs many small pictures into a few large textures, so that they can be drawn without changing
 * texture. Each page has a packer that hands out rectangles and a texture that starts low and is
 * replaced by a taller one when a rectangle reaches below it. A slot names its page by index and
 * its place in pixels, so it survives that growth, while a region holds a texture id and fractions
 * of the current height and does not. Everything here needs the GL context to be current.
 */
#include "engine/gl/GlAtlas.h"

#include <algorithm>
#include <cstring>

namespace kel::gl {

// Null pixels only reserve the storage, its contents undefined; Reach uses it that way. The new
// texture is left bound.
GLuint UploadTexture(const std::uint8_t* pixels, int width, int height, bool smooth) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Neither filter uses mipmaps. GL's default minifying filter does, and without any mipmaps the
    // texture would count as incomplete.
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

GlAtlas::GlAtlas(int pageSize) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    // If the query yields nothing, the requested size stands.
    pageSize_ = most > 0 ? std::min(pageSize, static_cast<int>(most)) : pageSize;
}

GlAtlas::~GlAtlas() {
    for (Page& page : pages_)
        if (page.texture) glDeleteTextures(1, &page.texture);
    EndFrame();
}

// Textures replaced during the frame are deleted only here, as regions handed out earlier may
// still name them. Call it once nothing more will be drawn with those regions.
void GlAtlas::EndFrame() {
    if (outgrown_.empty()) return;
    glDeleteTextures(static_cast<GLsizei>(outgrown_.size()), outgrown_.data());
    outgrown_.clear();
}

// Makes sure the page's texture has at least `rows` rows, doubling its height: 256 rows asked for
// 600 become 1024. A new page has height 0 and no texture, so its first call creates one.
void GlAtlas::Reach(Page& page, int rows) {
    if (rows <= page.height) return;
    // Powers of two: texture coordinates stay exact fractions, as on the square page.
    int height = std::max(page.height, kFirstRows);
    while (height < rows) height *= 2;
    // The last doubling may overshoot: with pages of 3000, 2048 would go to 4096 and is cut to
    // 3000.
    height = std::min(height, pageSize_);
    const GLuint taller = UploadTexture(nullptr, pageSize_, height, page.smooth);
    if (page.texture) {
        // The old rows, copied on the GPU through a framebuffer that reads the old texture.
        GLint reading = 0;
        // The caller's read framebuffer is remembered and bound again after the copy, so growing a
        // page in mid-frame does not disturb it.
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
        GLuint source = 0;
        glGenFramebuffers(1, &source);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page.texture, 0);
        glBindTexture(GL_TEXTURE_2D, taller);
        // Rows land at the same place they had, so slots stay right. Those below remain undefined
        // until Update writes them.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, pageSize_, page.height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
        glDeleteFramebuffers(1, &source);
        outgrown_.push_back(page.texture);
    }
    page.texture = taller;
    page.height = height;
}

bool GlAtlas::Fits(int width, int height) const {
    // The gutter counts on both sides, and the total may take up to half a page each way. Add
    // answers anything larger with an empty slot, which the caller has to check for.
    return width > 0 && height > 0 && width + 2 * kGutter <= pageSize_ / 2 && height + 2 * kGutter <= pageSize_ / 2;
}

AtlasSlot GlAtlas::Add(const std::uint8_t* pixels, int width, int height, bool smooth) {
    if (!Fits(width, height)) return {};
    int w = width + 2 * kGutter, h = height + 2 * kGutter;
    AtlasSlot slot;
    slot.width = width;
    slot.height = height;
    // Filtering is set per texture, so smooth and unsmooth pictures never share a page.
    for (std::size_t i = 0; i < pages_.size() && !slot; ++i)
        if (pages_[i].texture && pages_[i].smooth == smooth)
            if (auto rect = pages_[i].packer->Allocate(w, h)) slot = {static_cast<int>(i), *rect, width, height};
    if (!slot) {
        // An emptied page's entry is taken again before the list grows. Entries are never erased,
        // since slots refer to them by index.
        auto unused = std::find_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.texture == 0; });
        if (unused == pages_.end()) unused = pages_.insert(pages_.end(), Page{});
        Page& page = *unused;
        page.smooth = smooth;
        page.height = 0;
        page.packer = std::make_unique<AtlasPacker>(pageSize_);
        // Allocate's result is used unchecked because Fits has already held the size to half of
        // this still empty page.
        slot = {static_cast<int>(unused - pages_.begin()), *page.packer->Allocate(w, h), width, height};
    }
    // The rows must exist before Update uploads into them.
    Reach(pages_[static_cast<std::size_t>(slot.page)], slot.rect.y + slot.rect.height);
    Update(slot, pixels);
    return slot;
}

// `pixels` must hold the slot's full width × height in RGBA, rows packed without gaps.
void GlAtlas::Update(const AtlasSlot& slot, const std::uint8_t* pixels) {
    if (!slot) return;
    // The picture with each edge pixel repeated once around it.
    int w = slot.rect.width, h = slot.rect.height;
    scratch_.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // With a gutter of 1 and a picture 4 high, the six rows written read source rows 0, 0, 1,
        // 2, 3, 3. Smooth sampling at the edge then blends with the picture's own colour instead
        // of a neighbour's.
        int sy = std::clamp(y - kGutter, 0, slot.height - 1);
        const std::uint8_t* row = pixels + static_cast<std::size_t>(sy) * slot.width * 4;
        std::uint8_t* out = scratch_.data() + static_cast<std::size_t>(y) * w * 4;
        for (int g = 0; g < kGutter; ++g) {
            std::memcpy(out + g * 4, row, 4);
            std::memcpy(out + (w - 1 - g) * 4, row + (slot.width - 1) * 4, 4);
        }
        std::memcpy(out + kGutter * 4, row, static_cast<std::size_t>(slot.width) * 4);
    }
    glBindTexture(GL_TEXTURE_2D, pages_[static_cast<std::size_t>(slot.page)].texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot.rect.x, slot.rect.y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
}

// Clears the caller's slot as well, so a second Remove does nothing; other copies of the slot must
// not be used any more.
void GlAtlas::Remove(AtlasSlot& slot) {
    if (!slot) return;
    Page& page = pages_[static_cast<std::size_t>(slot.page)];
    page.packer->Free(slot.rect);
    // The first page stays: most frames would only make it again.
    if (page.packer->Empty() && slot.page > 0) {
        glDeleteTextures(1, &page.texture);
        // The entry stays in the list without a texture, keeping later pages' indices valid, and
        // Add can fill it again.
        page = {};
    }
    slot = {};
}

TextureRegion GlAtlas::Region(const AtlasSlot& slot) const {
    if (!slot) return {};
    const Page& page = pages_[static_cast<std::size_t>(slot.page)];
    // Measured against the present height: row 64 is at 0.25 on a page 256 high and at 0.125 once
    // it has grown to 512. Ask for the region again after an Add.
    glm::vec2 size{static_cast<float>(pageSize_), static_cast<float>(page.height)};
    glm::vec2 min{static_cast<float>(slot.rect.x + kGutter), static_cast<float>(slot.rect.y + kGutter)};
    glm::vec2 picture{static_cast<float>(slot.width), static_cast<float>(slot.height)};
    return {page.texture, min / size, (min + picture) / size};
}

// Gives 0 for an index out of range as well as for an emptied page.
int GlAtlas::PageHeight(int page) const {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return 0;
    return pages_[static_cast<std::size_t>(page)].texture ? pages_[static_cast<std::size_t>(page)].height : 0;
}

// Counts only pages that have a texture, so it is no upper bound for page indices: with page 1
// emptied, pages 0 and 2 count as two.
int GlAtlas::PageCount() const {
    return static_cast<int>(std::count_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.texture != 0; }));
}

}  // namespace kel::gl
