/*
 * Gives preference writes still waiting another try at each frame's end.
 */
#include "engine/platform/PrefsRetry.h"

#include "engine/platform/PrefStore.h"

namespace kel {

void PrefsRetry::FrameEnd() { Prefs::SaveWaiting(); }

}  // namespace kel
