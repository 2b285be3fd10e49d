/*
 * Loads a whole image file into memory in binary mode and has kel::DecodePicture turn the bytes
 * into a named texture.
 */
#include "content/files/PictureFile.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/picture/PictureCodec.h"

namespace content {

std::shared_ptr<kel::Texture> ReadPicture(const std::string& path, std::string name) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string error;
    // The decoder's message ends here; callers get just the returned pointer.
    return kel::DecodePicture(bytes, std::move(name), error);
}

}  // namespace content
