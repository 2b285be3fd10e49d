/*
 * Packs rectangles into shelves stacked down a square page. Allocate prefers an existing shelf
 * with a wide enough gap and opens a new one below the last only when none fits; Take cuts the
 * rectangle from a gap. Free returns the gap, and each shelf's used count tells when it is empty.
 */
#include "engine/render/AtlasPacker.h"

#include <algorithm>

namespace kel {

// First fit: the rectangle takes the left end of the first wide enough span, and a span used up
// entirely is removed.
std::optional<AtlasRect> AtlasPacker::Take(Shelf& shelf, int width, int height) {
    for (auto span = shelf.free.begin(); span != shelf.free.end(); ++span) {
        if (span->width < width) continue;
        AtlasRect rect{span->x, shelf.y, width, height};
        span->x += width;
        span->width -= width;
        if (span->width == 0) shelf.free.erase(span);
        ++shelf.used;
        ++used_;
        return rect;
    }
    return std::nullopt;
}

std::optional<AtlasRect> AtlasPacker::Allocate(int width, int height) {
    if (width <= 0 || height <= 0 || width > size_ || height > size_) return std::nullopt;
    // Rounds up to a multiple of kShelfStep: height 13 becomes 16.
    int rounded = (height + kShelfStep - 1) / kShelfStep * kShelfStep;
    // The best shelf is the lowest one that fits: less height wasted above the rectangle.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        // A shelf in use may be at most twice the rounded height, so a 13-high rectangle accepts
        // shelves of 13 to 32. An empty shelf has no upper limit.
        bool fits = shelf.height >= height && (shelf.used > 0 ? shelf.height <= rounded * 2 : true);
        if (!fits || (best && best->height <= shelf.height)) continue;
        if (std::any_of(shelf.free.begin(), shelf.free.end(), [&](const Span& s) { return s.width >= width; }))
            best = &shelf;
    }
    if (best) return Take(*best, width, height);
    int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    // The last shelf may be cut short at the page's edge, as long as the rectangle itself still
    // fits.
    if (top + rounded > size_) rounded = size_ - top;
    if (rounded < height) return std::nullopt;
    shelves_.push_back({top, rounded, {{0, size_}}});
    return Take(shelves_.back(), width, height);
}

void AtlasPacker::Free(const AtlasRect& rect) {
    // Shelves never share a y, so it identifies the shelf.
    auto shelf = std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) { return s.y == rect.y; });
    if (shelf == shelves_.end() || shelf->used == 0) return;
    auto& free = shelf->free;
    auto next = std::lower_bound(free.begin(), free.end(), rect.x, [](const Span& s, int x) { return s.x < x; });
    next = free.insert(next, {rect.x, rect.width});
    // Merges to the right, then to the left: returning x 10, width 20 between spans 0–10 and 30–50
    // leaves one span 0–50.
    if (next + 1 != free.end() && next->x + next->width == (next + 1)->x) {
        next->width += (next + 1)->width;
        free.erase(next + 1);
    }
    if (next != free.begin() && (next - 1)->x + (next - 1)->width == next->x) {
        (next - 1)->width += next->width;
        free.erase(next);
    }
    --shelf->used;
    --used_;
    // Empty shelves at the bottom give their rows back to the page.
    while (!shelves_.empty() && shelves_.back().used == 0) shelves_.pop_back();
}

}  // namespace kel
