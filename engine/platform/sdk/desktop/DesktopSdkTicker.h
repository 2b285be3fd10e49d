#pragma once
// Joins the frame so a DesktopSdk's views run on unscaled time: the app adds
// one to the engine when the desktop SDK is in use. It ticks only an SDK that
// is still the installed bridge, so a replaced SDK is never touched.
#include "engine/core/Engine.h"

namespace kel {

class DesktopSdk;

class DesktopSdkTicker final : public EngineSystem {
public:
    DesktopSdkTicker() = default;  // whichever DesktopSdk is installed
    explicit DesktopSdkTicker(DesktopSdk& sdk) : sdk_(&sdk) {}  // this one, while installed

    void FrameEnd() override;

private:
    const DesktopSdk* sdk_ = nullptr;
};

}  // namespace kel
