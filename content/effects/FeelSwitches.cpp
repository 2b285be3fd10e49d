#include "content/effects/FeelSwitches.h"

namespace content {

FeelSwitches& Feel() {
    static FeelSwitches switches;
    return switches;
}

}  // namespace content
