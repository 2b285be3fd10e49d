#include "src/ui/ScreenFit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace screenfit {

bool HasSpecialSize(int width, int height) { return width == kSpecialWidth && height == kSpecialHeight; }

float LogAspectRatio() {
    float ratio = static_cast<float>(kel::Screen::Width()) / static_cast<float>(kel::Screen::Height());
    // The shortest text that reads back as the same float: 720 × 1280 logs "0.5625".
    // (Found digit by digit: the browser build's C++ library has no float to_chars.)
    if (std::isnan(ratio)) {
        kel::log::Info("nan");
        return ratio;
    }
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(ratio));
        if (std::strtof(text, nullptr) == ratio) break;
    }
    kel::log::Info(text);
    return ratio;
}

}  // namespace screenfit
