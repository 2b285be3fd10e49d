#pragma once
// What the screen-fitting behaviours share: one phone's screen (1125 × 2436
// pixels, portrait) is treated apart, every other screen alike.
namespace screenfit {

inline constexpr int kSpecialWidth = 1125;
inline constexpr int kSpecialHeight = 2436;

// Exactly that size; the same phone held sideways does not count.
bool HasSpecialSize(int width, int height);
// The current screen's width ÷ height, written to the log first.
float LogAspectRatio();

}  // namespace screenfit
