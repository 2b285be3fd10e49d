#pragma once
// The player's comfort settings: less motion and high contrast.
//
// Less motion leaves out the camera's shake, the white and red flashes and the
// camera's easing (the effects' FeelSwitches follow it: the tower scene hands
// OnChange their update) and keeps the level-up's confetti to a few bits;
// nothing else of the game changes. It is on when any of these
// asks for it: the system (a browser's prefers-reduced-motion, a phone's
// animations turned off: the port calls SetSystemReducedMotion, at start and
// whenever it changes), the desktop's flag (this run only) or the player's
// stored setting (the settings panel).
//
// High contrast draws the deadly pieces black with a bright edge, the safe
// ones light, and every text with a strong dark outline (the palette reads
// HighContrast() when a colour set is applied). A flag or the stored setting.
//
// The stored settings are keys of their own in the preference store, read by
// Load (after the store is installed, before the boot scene) and written by
// Store*; nothing else of the save is touched. Frame-loop thread only.
#include <functional>

namespace content::comfort {

inline constexpr const char* kReducedMotionKey = "comfortReducedMotion";
inline constexpr const char* kHighContrastKey = "comfortHighContrast";

// The desktop's flags: on for this run, whatever is stored.
void SetFlags(bool reducedMotion, bool highContrast);
// The system's wish for less motion.
void SetSystemReducedMotion(bool asks);
// Reads the stored settings and applies them all.
void Load();

// The player's choice, stored at once and applied.
void StoreReducedMotion(bool on);
void StoreHighContrast(bool on);
bool StoredReducedMotion();
bool StoredHighContrast();

// Called after every change (one listener; a later call replaces it).
void OnChange(std::function<void()> changed);

// In force now, from every source.
bool ReducedMotion();
bool HighContrast();

}  // namespace content::comfort
