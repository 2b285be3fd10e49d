// Compares two screenshots pixel by pixel, to tell whether a change to the
// renderer or the meshes kept the look:
//
//   kel_compare_shots BEFORE.png AFTER.png [--tolerance P] [--diff OUT.png]
//
// prints one line, for example
//
//   720x1280: 1234 pixels differ (0.134 %), 56 by more than 3 % (0.006 %), most 40 of 255
//
// A pixel is off "by more than P %" when one of its colour channels moves
// more than P % of the full range (default 3). --diff writes a picture of the
// differences: black where equal, grey where within the tolerance, red past it.
// Exit 0 when compared, 2 when a file cannot be read or the sizes differ.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface LoadRgba(const char* path) {
    Surface loaded(IMG_Load(path), SDL_FreeSurface);
    if (!loaded) return {nullptr, SDL_FreeSurface};
    return {SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface};
}

const std::uint8_t* Pixel(const SDL_Surface& s, int x, int y) {
    return static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch + x * 4;
}

int Usage() {
    std::fprintf(stderr, "usage: kel_compare_shots BEFORE.png AFTER.png [--tolerance PERCENT] [--diff OUT.png]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    double tolerancePercent = 3;
    const char* diffPath = nullptr;
    for (int i = 3; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "--tolerance" && i + 1 < argc) {
            tolerancePercent = std::atof(argv[++i]);
        } else if (flag == "--diff" && i + 1 < argc) {
            diffPath = argv[++i];
        } else {
            return Usage();
        }
    }
    Surface before = LoadRgba(argv[1]), after = LoadRgba(argv[2]);
    if (!before || !after) {
        std::fprintf(stderr, "kel_compare_shots: cannot read %s: %s\n", !before ? argv[1] : argv[2], IMG_GetError());
        return 2;
    }
    if (before->w != after->w || before->h != after->h) {
        std::fprintf(stderr, "kel_compare_shots: %dx%d against %dx%d\n", before->w, before->h, after->w, after->h);
        return 2;
    }
    const int w = before->w, h = before->h;
    const double tolerance = tolerancePercent / 100.0 * 255.0;
    Surface diff(diffPath ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32) : nullptr,
                 SDL_FreeSurface);
    long differ = 0, past = 0;
    int most = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t *a = Pixel(*before, x, y), *b = Pixel(*after, x, y);
            int largest = 0;
            for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(a[c] - b[c]));
            most = std::max(most, largest);
            differ += largest > 0;
            past += largest > tolerance;
            if (diff) {
                auto* out = static_cast<std::uint8_t*>(diff->pixels) + static_cast<std::ptrdiff_t>(y) * diff->pitch + x * 4;
                bool over = largest > tolerance;
                std::uint8_t grey = largest > 0 ? 96 : 0;
                out[0] = over ? 255 : grey;
                out[1] = over ? 0 : grey;
                out[2] = over ? 0 : grey;
                out[3] = 255;
            }
        }
    const double all = static_cast<double>(w) * h;
    std::printf("%dx%d: %ld pixels differ (%.3f %%), %ld by more than %g %% (%.3f %%), most %d of 255\n", w, h, differ,
                100.0 * differ / all, past, tolerancePercent, 100.0 * past / all, most);
    if (diff && IMG_SavePNG(diff.get(), diffPath) != 0) {
        std::fprintf(stderr, "kel_compare_shots: cannot write %s: %s\n", diffPath, IMG_GetError());
        return 2;
    }
    return 0;
}
