// Any bytes through the picture decoder itself: it refuses or returns a
// picture of the size its header gave, with exactly its pixels, and a picture
// it returns encodes as JPEG.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/picture/PictureCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::vector<std::uint8_t> exact(bytes, bytes + size);
    std::span<const std::uint8_t> input(exact.data(), exact.size());
    std::string error;
    std::shared_ptr<kel::Texture> picture = kel::DecodePicture(input, "fuzz", error);
    if (!picture) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::optional<kel::PictureHeader> header = kel::PeekPicture(input);
    if (!header || picture->width != header->width || picture->height != header->height) std::abort();
    if (picture->width > kel::kMaxPictureSide || picture->height > kel::kMaxPictureSide) std::abort();
    if (picture->pixels.size() != static_cast<std::size_t>(picture->width) * picture->height * 4) std::abort();
    if (kel::EncodeJpeg(*picture, 90, error).empty()) std::abort();
    return 0;
}
