/*
 * Hands frame ends and pauses to Prefs::SaveWaiting, keeping no state itself.
 */
#include "engine/platform/PrefsRetry.h"

#include "engine/platform/PrefStore.h"

namespace kel {

void PrefsRetry::FrameEnd() { Prefs::SaveWaiting(); }

// Resuming saves nothing here; FrameEnd does.
void PrefsRetry::AppPaused(bool paused) {
    if (paused) Prefs::SaveWaiting(true);
}

}  // namespace kel
