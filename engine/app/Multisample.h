#pragma once
// How many samples a pixel the window draws with. Multisampling smooths the
// tower's edges for next to nothing on a GPU, but a software rasterizer
// (Mesa's llvmpipe, SwiftShader on an emulator) shades every sample itself:
// 4x costs llvmpipe about 24 ms a frame. So software drawing stays
// single-sampled unless asked for on purpose.
#include <string_view>

namespace kel {

// True for the GL_RENDERER strings of the rasterizers that run on the CPU.
bool IsSoftwareRasterizer(std::string_view renderer);

// `wanted` (0 or 1: none) limited to what the driver allows (GL_MAX_SAMPLES);
// 0 on a software rasterizer unless `inSoftware`.
int MultisampleSamples(std::string_view renderer, int wanted, int maxSamples, bool inSoftware);

}  // namespace kel
