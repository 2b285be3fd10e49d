#include "engine/app/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace kel {

bool SavePng(const Texture& picture, const std::string& path) {
    if (picture.width <= 0 || picture.height <= 0) {
        log::Error("screenshot: nothing drawn to write to '" + path + "'");
        return false;
    }
    std::vector<std::uint8_t> opaque = picture.pixels;
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(opaque.data(), picture.width, picture.height, 32,
                                                              picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log::Error(std::string("screenshot: ") + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) log::Error("screenshot: cannot write '" + path + "': " + IMG_GetError());
    return ok;
}

}  // namespace kel
