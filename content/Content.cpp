/*
 * Registers the localization text asset first, then the boot scene and the tower scene.
 */
#include "content/Content.h"

#include "engine/core/Resources.h"

namespace content {

void RegisterTexts() { kel::resources::RegisterText("localization", LocalizationTableText()); }

void RegisterContent() {
    RegisterTexts();
    RegisterBootScene();
    RegisterTowerScene();
}

}  // namespace content
