#pragma once
// A picture made smaller to fit a size, for a picture that can show no more
// pixels than that (a downloaded one on a phone's screen) and would cost a
// frame to upload at its own size. Pure pixel work: any thread may call it.
#include <memory>

#include "engine/render/Texture.h"

namespace kel {

// `picture` scaled down, keeping its shape, to lie within maxWidth x maxHeight:
// each new pixel the average of the ones it covers (colour weighted by alpha,
// so a transparent rim brings in no colour). nullptr when it already fits or
// either bound is below 1.
std::shared_ptr<Texture> FittedWithin(const Texture& picture, int maxWidth, int maxHeight);

}  // namespace kel
