#pragma once
// Which face a label is drawn in: the plain face of running text, or the
// rounded bold display face of titles, buttons and numbers. A character the
// display face lacks (Chinese) is drawn by the text faces behind it, so any
// string reads in either.
#include <cstdint>

namespace kel {

enum class Typeface : std::uint8_t { Text, Display };

}  // namespace kel
