#include "content/Content.h"

#include "engine/core/Resources.h"

void RegisterTexts() { kel::resources::RegisterText("localization", LocalizationTableText()); }

void RegisterContent() {
    RegisterTexts();
    RegisterBootScene();
    RegisterTowerScene();
}
