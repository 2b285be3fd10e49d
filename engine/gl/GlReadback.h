#pragma once
// Reading drawn pixels back from the bound framebuffer (screenshots, tests).
#include "engine/render/Texture.h"

namespace kel::gl {

// The width x height pixels at the framebuffer's lower-left corner, as a
// picture with its top row first (GL reads bottom-up; this flips).
Texture ReadFramebuffer(int width, int height);

}  // namespace kel::gl
