#pragma once
// Places rectangles in one square page and takes them back: the layout of a
// texture atlas, without any graphics API. Shelves: rows of the page, each
// as tall as the first rectangle that opened it (rounded up to kShelfStep),
// filled left to right; a freed rectangle's span is merged with free
// neighbours and reused, an emptied shelf at the bottom gives its height
// back, and an emptied shelf elsewhere may be taken by any rectangle that
// fits its height. Strings that change every frame therefore cycle through
// the same few spans instead of filling the page.
#include <optional>
#include <vector>

namespace kel {

struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const AtlasRect&, const AtlasRect&) = default;
};

class AtlasPacker {
public:
    static constexpr int kShelfStep = 8;

    explicit AtlasPacker(int size) : size_(size) {}

    // Room for width x height, or none when the page has no such room left.
    std::optional<AtlasRect> Allocate(int width, int height);
    // Gives back a rectangle Allocate returned.
    void Free(const AtlasRect& rect);

    int Size() const { return size_; }
    bool Empty() const { return used_ == 0; }
    int ShelfCount() const { return static_cast<int>(shelves_.size()); }

private:
    struct Span {
        int x, width;
    };
    struct Shelf {
        int y, height;
        std::vector<Span> free;  // by x, never touching
        int used = 0;            // rectangles on the shelf
    };
    std::optional<AtlasRect> Take(Shelf& shelf, int width, int height);

    int size_;
    std::vector<Shelf> shelves_;  // by y
    int used_ = 0;
};

}  // namespace kel
