#include "src/ui/ScreenFit.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace screenfit {

bool HasSpecialSize(int width, int height) { return width == kSpecialWidth && height == kSpecialHeight; }

float LogAspectRatio() {
    float ratio = static_cast<float>(kel::Screen::Width()) / static_cast<float>(kel::Screen::Height());
    // The shortest text that reads back as the same float: 720 × 1280 logs "0.5625".
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, ratio);
    kel::log::Info(ec == std::errc() ? std::string(text, end) : std::string("nan"));
    return ratio;
}

}  // namespace screenfit
