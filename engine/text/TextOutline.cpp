#include "engine/text/TextOutline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kel {
namespace {

// "No ink here": far enough that any inked pixel wins, small enough to add to.
constexpr float kFar = 1e20f;

// Felzenszwalb and Huttenlocher's squared distance transform of one line:
// d[i] = min over j of (i - j)^2 + f[j], in linear time; f is read every
// `stride` floats, d written densely.
void SquaredDistance1d(const float* f, int n, int stride, float* d, std::vector<int>& v, std::vector<float>& z) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    v.resize(n);
    z.resize(n + 1);
    auto meet = [&](int q, int p) {  // where the parabolas from q and p cross
        return ((f[q * stride] + float(q) * q) - (f[p * stride] + float(p) * p)) / (2.0f * (q - p));
    };
    int k = 0;
    v[0] = 0;
    z[0] = -kInf;
    z[1] = kInf;
    for (int q = 1; q < n; ++q) {
        float s = meet(q, v[k]);
        while (s <= z[k]) s = meet(q, v[--k]);  // z[0] is -inf: k stays >= 0
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kInf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        float dq = float(q) - v[k];
        d[q] = dq * dq + f[v[k] * stride];
    }
}

// The distance transform's buffers, kept from string to string: a score that
// counts up makes a new string at every ring, and its frame allocates nothing.
struct Scratch {
    std::vector<float> grid, line, z;
    std::vector<int> v;
};
thread_local Scratch scratch;

}  // namespace

int OutlinePadding(float width) { return width > 0 ? static_cast<int>(std::ceil(width)) + 1 : 0; }

void OutlineText(const Texture& text, float width, Color rim, Texture& into) {
    const int pad = OutlinePadding(width);
    const int w = text.width + 2 * pad, h = text.height + 2 * pad;
    into.width = w;
    into.height = h;
    into.pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
    if (text.width <= 0 || text.height <= 0) return;
    auto inkAt = [&](int x, int y) -> const std::uint8_t* {
        return &text.pixels[(static_cast<std::size_t>(y) * text.width + x) * 4];
    };
    if (pad == 0) {
        into.pixels = text.pixels;
        into.MarkChanged();
        return;
    }
    // Squared distance of every padded pixel to the nearest pixel at least half inked.
    std::vector<float>& grid = scratch.grid;
    std::vector<float>& line = scratch.line;
    grid.assign(static_cast<std::size_t>(w) * h, kFar);
    line.resize(static_cast<std::size_t>(std::max(w, h)));
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x)
            if (inkAt(x, y)[3] >= 128) grid[static_cast<std::size_t>(y + pad) * w + x + pad] = 0;
    std::vector<int>& v = scratch.v;
    std::vector<float>& z = scratch.z;
    for (int x = 0; x < w; ++x) {
        SquaredDistance1d(&grid[x], h, w, line.data(), v, z);
        for (int y = 0; y < h; ++y) grid[static_cast<std::size_t>(y) * w + x] = line[y];
    }
    for (int y = 0; y < h; ++y) {
        float* row = &grid[static_cast<std::size_t>(y) * w];
        SquaredDistance1d(row, w, 1, line.data(), v, z);
        std::copy(line.begin(), line.begin() + w, row);
    }
    // The rim reaches `width` past the ink's half-covered edge (which lies
    // about half a pixel outside the centres counted above), a pixel covered
    // as far as its own middle half a pixel further.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float d = std::sqrt(grid[static_cast<std::size_t>(y) * w + x]);
            float rimA = std::clamp(width + 1 - d, 0.0f, 1.0f) * rim.a;
            int tx = x - pad, ty = y - pad;
            float inkA = 0, ink[3] = {0, 0, 0};
            if (tx >= 0 && ty >= 0 && tx < text.width && ty < text.height) {
                const std::uint8_t* p = inkAt(tx, ty);
                inkA = p[3] / 255.0f;
                for (int c = 0; c < 3; ++c) ink[c] = p[c] / 255.0f;
            }
            float a = inkA + rimA * (1 - inkA);
            std::uint8_t* out = &into.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            if (a <= 0) continue;
            const float rimRgb[3] = {rim.r, rim.g, rim.b};
            for (int c = 0; c < 3; ++c) {
                float value = (ink[c] * inkA + rimRgb[c] * rimA * (1 - inkA)) / a;
                out[c] = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
            }
            out[3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    into.MarkChanged();
}

}  // namespace kel
