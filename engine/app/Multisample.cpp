/*
 * Settles the sample count by capping the request, dropping results below two, then checking the
 * renderer's name.
 */
#include "engine/app/Multisample.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace kel {

bool IsSoftwareRasterizer(std::string_view renderer) {
    std::string lower(renderer);
    // Taking unsigned char keeps tolower defined for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "software", "swrast", "basic render driver",
                             "gdi generic"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

int MultisampleSamples(std::string_view renderer, int wanted, int maxSamples, bool inSoftware) {
    int samples = std::min(wanted, maxSamples);
    // One sample is plain drawing, so wanted 4 with maxSamples 1 gives 0.
    if (samples < 2) return 0;
    if (!inSoftware && IsSoftwareRasterizer(renderer)) return 0;
    return samples;
}

}  // namespace kel
