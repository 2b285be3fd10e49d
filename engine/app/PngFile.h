#pragma once
// Writes a picture as a PNG file through SDL_image, fully opaque (a
// screenshot shows what the screen showed, whatever alpha the clear left).
#include <string>

#include "engine/render/Texture.h"

namespace kel {

// False (and an error line) when the file cannot be written.
bool SavePng(const Texture& picture, const std::string& path);

}  // namespace kel
