/*
 * At frame end, ticks the installed desktop SDK with unscaled time; sdk_ is only compared here,
 * never dereferenced.
 */
#include "engine/platform/sdk/desktop/DesktopSdkTicker.h"

#include "engine/platform/sdk/desktop/DesktopSdk.h"
#include "engine/core/Time.h"

namespace kel {

void DesktopSdkTicker::FrameEnd() {
    auto* installed = dynamic_cast<DesktopSdk*>(Innermost(Service<NativeBridge>::Get()));
    if (installed && (!sdk_ || installed == sdk_)) installed->Tick(Time::UnscaledDeltaTime());
}

}  // namespace kel
