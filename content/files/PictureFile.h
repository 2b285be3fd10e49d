#pragma once
// Reads the pictures the build generates (PNG) into textures.
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace content {

// The asset `asset` ("icons/like.png", read through kel::Assets) as the
// texture `name`; nullptr when it is missing or does not decode.
std::shared_ptr<kel::Texture> ReadPicture(const std::string& asset, std::string name);

}  // namespace content
