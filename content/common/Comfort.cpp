/*
 * Keeps a separate switch for each source of a setting and ORs them on reading, so one source
 * turning off never cancels another. Whatever changes a switch then runs Apply, which pushes the
 * combined result out.
 */
#include "content/common/Comfort.h"

#include "engine/platform/PrefStore.h"
#include "engine/ui/Text.h"

namespace content::comfort {
namespace {

struct Sources {
    bool systemLessMotion = false;
    bool flagLessMotion = false, flagHighContrast = false;
    bool storedLessMotion = false, storedHighContrast = false;
    std::function<void()> changed;
};

Sources& S() {
    static Sources s;
    return s;
}

// Text contrast is updated first, so the listener already sees the new value.
void Apply() {
    kel::ForcedTextContrast().full = HighContrast();
    if (S().changed) S().changed();
}

}  // namespace

void SetFlags(bool reducedMotion, bool highContrast) {
    S().flagLessMotion = reducedMotion;
    S().flagHighContrast = highContrast;
    Apply();
}

void SetSystemReducedMotion(bool asks) {
    S().systemLessMotion = asks;
    Apply();
}

void Load() {
    // Only a stored 1 means on; a missing key reads as off.
    S().storedLessMotion = kel::Prefs::GetInt(kReducedMotionKey, 0) == 1;
    S().storedHighContrast = kel::Prefs::GetInt(kHighContrastKey, 0) == 1;
    Apply();
}

void StoreReducedMotion(bool on) {
    S().storedLessMotion = on;
    kel::Prefs::SetInt(kReducedMotionKey, on ? 1 : 0);
    Apply();
}

void StoreHighContrast(bool on) {
    S().storedHighContrast = on;
    kel::Prefs::SetInt(kHighContrastKey, on ? 1 : 0);
    Apply();
}

// Doesn't call the listener now; an empty function stops the notifications.
void OnChange(std::function<void()> changed) { S().changed = std::move(changed); }

bool StoredReducedMotion() { return S().storedLessMotion; }
bool StoredHighContrast() { return S().storedHighContrast; }

// With the system asking, StoreReducedMotion(false) still leaves this true.
bool ReducedMotion() { return S().systemLessMotion || S().flagLessMotion || S().storedLessMotion; }
bool HighContrast() { return S().flagHighContrast || S().storedHighContrast; }

}  // namespace content::comfort
