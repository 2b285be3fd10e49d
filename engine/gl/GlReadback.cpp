/*
 * Copies the bound framebuffer's pixels into a Texture, going through a second buffer to turn GL's
 * bottom-up rows top-down.
 */
#include "engine/gl/GlReadback.h"

#include <cstring>

#include <epoxy/gl.h>

namespace kel::gl {

Texture ReadFramebuffer(int width, int height) {
    Texture picture("framebuffer", width, height, {0, 0, 0, 0});
    if (width <= 0 || height <= 0) return picture;
    std::vector<std::uint8_t> bottomUp(picture.pixels.size());
    // An alignment of 8 would pad rows of odd width and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&picture.pixels[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
    return picture;
}

}  // namespace kel::gl
