/*
 * Sets the canvas scaler's match once by exact screen size, 0 for width and 1 for height; without
 * a scaler only the ratio is logged.
 */
#include "src/ui/TiaoUIScaleCanvas.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "src/ui/ScreenFit.h"

void TiaoUIScaleCanvas::Start() {
    screenfit::LogAspectRatio();
    if (auto* scaler = GetComponent<kel::CanvasScaler>())
        scaler->matchWidthOrHeight = screenfit::HasSpecialSize(kel::Screen::Width(), kel::Screen::Height()) ? 0.0f : 1.0f;
}
