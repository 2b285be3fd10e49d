/*
 * Encodes a picture as PNG in memory and writes it to a path, logging one error for the stage that
 * fails. The file is opened only after encoding has succeeded, so an earlier failure leaves an
 * existing file untouched. WriteWhole returns an empty string on success and the system's error
 * text otherwise.
 */
#include "engine/app/PngFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/picture/PictureCodec.h"

namespace kel {
namespace {

// The PNG is made in memory and then written in one go, so a full disk is
// seen instead of leaving an empty file behind.
std::string WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    std::string why;
    for (std::size_t done = 0; done < bytes.size() && why.empty();) {
        // A write may take only part of the bytes, so the loop continues from `done`.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) why = std::strerror(errno);
        else done += static_cast<std::size_t>(n);
    }
    // EINVAL is let through because some targets, such as pipes, cannot be synced. The close below
    // runs in every case but keeps the first error.
    if (why.empty() && ::fsync(fd) != 0 && errno != EINVAL) why = std::strerror(errno);
    if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    return why;
}

}  // namespace

bool SavePng(const Texture& picture, const std::string& path) {
    if (picture.width <= 0 || picture.height <= 0) {
        log::Error(ErrorItem::ScreenshotNothingDrawn, {path});
        return false;
    }
    Texture opaque = picture;
    for (std::size_t i = 3; i < opaque.pixels.size(); i += 4) opaque.pixels[i] = 255;
    std::string error;
    std::vector<std::uint8_t> png = EncodePng(opaque, error);
    if (png.empty()) {
        log::Error(ErrorItem::ScreenshotNotEncoded, {path, error});
        return false;
    }
    if (std::string why = WriteWhole(path, png); !why.empty()) {
        log::Error(ErrorItem::ScreenshotNotWritten, {path, why});
        return false;
    }
    return true;
}

}  // namespace kel
