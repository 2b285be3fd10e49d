/*
 * Holds the one shared set of motion switches and turns all three on or off together from the
 * reduced-motion setting.
 */
#include "content/effects/FeelSwitches.h"

#include "content/common/Comfort.h"

namespace content {

FeelSwitches& Feel() {
    static FeelSwitches switches;
    return switches;
}

void FeelFromComfort() {
    bool still = comfort::ReducedMotion();
    FeelSwitches& feel = Feel();
    feel.shake = feel.flashes = feel.cameraEase = !still;
}

}  // namespace content
