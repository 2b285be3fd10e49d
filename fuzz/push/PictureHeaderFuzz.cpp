// Any bytes as a picture header: reading the size never reads past the
// bytes, and a size it reports is a real one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/picture/PictureCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    // A copy of exactly `size` bytes, so reading one past the end is caught.
    std::vector<std::uint8_t> exact(bytes, bytes + size);
    if (auto header = kel::PeekPicture(std::span<const std::uint8_t>(exact.data(), exact.size())))
        if (header->width <= 0 || header->height <= 0) std::abort();
    return 0;
}
