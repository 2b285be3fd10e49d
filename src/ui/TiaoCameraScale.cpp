/*
 * Chooses the view height once, by exact pixel size; the aspect ratio is only logged and plays no
 * part in the choice.
 */
#include "src/ui/TiaoCameraScale.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "src/ui/ScreenFit.h"

void TiaoCameraScale::Start() {
    screenfit::LogAspectRatio();
    if (auto* camera = GetComponent<kel::Camera>())
        camera->orthographicSize = screenfit::HasSpecialSize(kel::Screen::Width(), kel::Screen::Height()) ? 11.0f : 9.0f;
}
