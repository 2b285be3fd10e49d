/*
 * Shrinks a picture to fit inside a maximum size, keeping its proportions as far as whole pixels
 * allow. Each new pixel is the average of the block of source pixels it covers: source rows are
 * summed into one accumulator per new column, then divided out once per new row. The source is
 * only read, and the result is a separate texture with the same name and filtering.
 */
#include "engine/render/TextureFit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kel {

std::shared_ptr<Texture> FittedWithin(const Texture& picture, int maxWidth, int maxHeight) {
    const int w = picture.width, h = picture.height;
    if (maxWidth < 1 || maxHeight < 1 || w <= 0 || h <= 0) return nullptr;
    if (picture.pixels.size() < static_cast<std::size_t>(w) * h * 4) return nullptr;
    // Null also means the picture already fits, so a caller can't take it for failure alone.
    if (w <= maxWidth && h <= maxHeight) return nullptr;
    // The tighter side decides: 400x100 into 100x50 gives min(0.25, 0.5), so 100x25. The clamp
    // keeps a very thin picture at least one pixel thick.
    const double scale = std::min(static_cast<double>(maxWidth) / w, static_cast<double>(maxHeight) / h);
    const int fw = std::clamp(static_cast<int>(std::floor(w * scale)), 1, maxWidth);
    const int fh = std::clamp(static_cast<int>(std::floor(h * scale)), 1, maxHeight);

    auto out = std::make_shared<Texture>();
    out->name = picture.name;
    out->smooth = picture.smooth;
    out->width = fw;
    out->height = fh;
    out->pixels.resize(static_cast<std::size_t>(fw) * fh * 4);
    // The columns each new pixel covers, the same for every row.
    std::vector<int> columnStart(fw + 1);
    // Neighbours share a boundary, so no column is skipped or counted twice: 5 columns into 2 give
    // 0, 2, 5.
    for (int x = 0; x <= fw; ++x) columnStart[x] = static_cast<int>(static_cast<long long>(x) * w / fw);
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(fw) * 4);
    std::vector<std::uint32_t> counts(fw);
    for (int y = 0; y < fh; ++y) {
        const int top = static_cast<int>(static_cast<long long>(y) * h / fh);
        const int bottom = std::max(top + 1, static_cast<int>(static_cast<long long>(y + 1) * h / fh));
        std::fill(sums.begin(), sums.end(), 0);
        std::fill(counts.begin(), counts.end(), 0);
        for (int sy = top; sy < bottom; ++sy) {
            const std::uint8_t* row = picture.pixels.data() + static_cast<std::size_t>(sy) * w * 4;
            for (int x = 0; x < fw; ++x) {
                const int right = std::max(columnStart[x] + 1, columnStart[x + 1]);
                std::uint64_t* s = &sums[static_cast<std::size_t>(x) * 4];
                for (int sx = columnStart[x]; sx < right; ++sx) {
                    const std::uint8_t* p = row + static_cast<std::size_t>(sx) * 4;
                    // Weighted by alpha, so the colour hidden in transparent pixels doesn't bleed
                    // into edges.
                    s[0] += std::uint64_t{p[0]} * p[3];
                    s[1] += std::uint64_t{p[1]} * p[3];
                    s[2] += std::uint64_t{p[2]} * p[3];
                    s[3] += p[3];
                }
                counts[x] += static_cast<std::uint32_t>(right - columnStart[x]);
            }
        }
        std::uint8_t* dst = out->pixels.data() + static_cast<std::size_t>(y) * fw * 4;
        for (int x = 0; x < fw; ++x) {
            const std::uint64_t* s = &sums[static_cast<std::size_t>(x) * 4];
            const std::uint64_t alpha = s[3];
            // Adding half the divisor rounds to nearest; a wholly transparent block has no weight
            // to divide by and becomes black.
            for (int c = 0; c < 3; ++c) dst[x * 4 + c] = alpha ? static_cast<std::uint8_t>((s[c] + alpha / 2) / alpha) : 0;
            dst[x * 4 + 3] = static_cast<std::uint8_t>((alpha + counts[x] / 2) / counts[x]);
        }
    }
    return out;
}

}  // namespace kel
