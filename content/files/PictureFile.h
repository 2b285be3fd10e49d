#pragma once
// Reads the pictures the build generates (PNG) into textures.
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace content {

// nullptr when the file is missing or does not decode.
std::shared_ptr<kel::Texture> ReadPicture(const std::string& path, std::string name);

}  // namespace content
