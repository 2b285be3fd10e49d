/*
 * Reads a picture asset's bytes and decodes them into a named texture; a missing asset gives null,
 * and the decoder's error text is dropped.
 */
#include "content/files/PictureFile.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/picture/PictureCodec.h"
#include "engine/platform/Assets.h"

namespace content {

std::shared_ptr<kel::Texture> ReadPicture(const std::string& asset, std::string name) {
    std::optional<std::vector<std::uint8_t>> bytes = kel::Assets::Read(asset);
    if (!bytes) return nullptr;
    std::string error;
    return kel::DecodePicture(*bytes, std::move(name), error);
}

}  // namespace content
