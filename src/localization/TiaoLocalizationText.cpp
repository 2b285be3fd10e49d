#include "src/localization/TiaoLocalizationText.h"

#include "engine/core/Instance.h"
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
    TiaoLocalizationManager* table = kel::InstanceOf<TiaoLocalizationManager>();
    if (!text || !table) return;
    text->text = key.empty() ? std::string() : table->GetTiaoValue(key);
}
