#include "engine/app/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace kel {
namespace {

// An SDL stream that keeps what is written to it: the PNG is made in memory
// and then written in one go, so a full disk is seen (IMG_SavePNG would not
// say so, and leave an empty file behind).
std::vector<std::uint8_t>& Bytes(SDL_RWops* rw) { return *static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1); }

size_t SDLCALL Append(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    const auto* from = static_cast<const std::uint8_t*>(data);
    Bytes(rw).insert(Bytes(rw).end(), from, from + size * count);
    return count;
}
Sint64 SDLCALL Size(SDL_RWops* rw) { return static_cast<Sint64>(Bytes(rw).size()); }
Sint64 SDLCALL Seek(SDL_RWops* rw, Sint64 offset, int whence) {
    return whence == RW_SEEK_CUR && offset == 0 ? Size(rw) : -1;  // a position can be asked, not changed
}
int SDLCALL Close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

bool EncodePng(SDL_Surface* surface, std::vector<std::uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->write = Append;
    rw->size = Size;
    rw->seek = Seek;
    rw->read = nullptr;
    rw->close = Close;
    return IMG_SavePNG_RW(surface, rw, 1) == 0 && !out.empty();
}

std::string WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    std::string why;
    for (std::size_t done = 0; done < bytes.size() && why.empty();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) why = std::strerror(errno);
        else done += static_cast<std::size_t>(n);
    }
    if (why.empty() && ::fsync(fd) != 0 && errno != EINVAL) why = std::strerror(errno);
    if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    return why;
}

}  // namespace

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
    std::vector<std::uint8_t> png;
    bool encoded = EncodePng(surface, png);
    SDL_FreeSurface(surface);
    if (!encoded) {
        log::Error("screenshot: cannot make a PNG for '" + path + "': " + IMG_GetError());
        return false;
    }
    if (std::string why = WriteWhole(path, png); !why.empty()) {
        log::Error("screenshot: cannot write '" + path + "': " + why);
        return false;
    }
    return true;
}

}  // namespace kel
