#pragma once
// Everything the game's scenes are made of: call RegisterContent once before
// loading "boot" (the app and tests do). Calling it again registers the same
// things again, so tests may call it after clearing the resources.
#include <string>

namespace content {

void RegisterContent();

// The parts RegisterContent calls, in this order.
void RegisterTexts();       // text assets: "localization"
void RegisterBootScene();   // "boot": the run-long singletons, then "drovak" on top
void RegisterTowerScene();  // "drovak"

// assets/localization.csv as it was built into the program (UTF-8).
std::string LocalizationTableText();

}  // namespace content
