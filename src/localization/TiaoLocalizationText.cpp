#include "src/localization/TiaoLocalizationText.h"

#include "engine/ui/Text.h"
#include "src/localization/TiaoLocalizationManager.h"

void TiaoLocalizationText::Start() {
    text = GetComponent<kel::Text>();
    if (key.empty() && text) key = text->text;
    Localize();
}

// The first enabling comes before Start, while `text` is unset: it does nothing.
void TiaoLocalizationText::OnEnable() { Localize(); }

void TiaoLocalizationText::Localize() {
    if (!text || !TiaoLocalizationManager::Instance) return;
    text->text = key.empty() ? std::string() : TiaoLocalizationManager::Instance->GetTiaoValue(key);
}
