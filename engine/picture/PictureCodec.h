#pragma once
// Pictures as bytes: PNG and JPEG decoded into RGBA8 textures, textures
// encoded as JPEG or PNG (SDL_image, opened on the first use).
//
// Outside bytes are sized from their header before anything is decoded, so a
// small file claiming a huge picture is refused without allocating it.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace kel {

inline constexpr int kMaxPictureSide = 4096;

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
    PictureFormat format;
    int width = 0, height = 0;
};

// The format and size a PNG or JPEG header announces; nullopt for anything
// else or a header cut short.
std::optional<PictureHeader> PeekPicture(std::span<const std::uint8_t> bytes);

// The picture as a texture named `name`; nullptr with `error` set when the
// bytes are no PNG or JPEG, are damaged, or either side exceeds kMaxPictureSide.
std::shared_ptr<Texture> DecodePicture(std::span<const std::uint8_t> bytes, std::string name, std::string& error);

// JPEG bytes of the picture (alpha dropped), quality 1–100; empty with `error`
// set when it cannot be encoded.
std::vector<std::uint8_t> EncodeJpeg(const Texture& picture, int quality, std::string& error);

// PNG bytes of the picture, alpha kept; empty with `error` set when it cannot be encoded.
std::vector<std::uint8_t> EncodePng(const Texture& picture, std::string& error);

// Opens and starts the codecs now, from any thread, so the first picture
// finds them ready; false when SDL_image cannot be opened.
bool OpenPictureCodecs();

}  // namespace kel
