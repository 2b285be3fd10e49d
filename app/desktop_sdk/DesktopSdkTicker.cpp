/*
 * At a frame's end, passes unscaled time to the installed desktop SDK, unless sdk_ names a
 * different one.
 */
#include "app/desktop_sdk/DesktopSdkTicker.h"

#include "app/desktop_sdk/DesktopSdk.h"
#include "engine/core/Time.h"

namespace kel {

void DesktopSdkTicker::FrameEnd() {
    auto* installed = dynamic_cast<DesktopSdk*>(GetNativeBridge());
    if (installed && (!sdk_ || installed == sdk_)) installed->Tick(Time::UnscaledDeltaTime());
}

}  // namespace kel
