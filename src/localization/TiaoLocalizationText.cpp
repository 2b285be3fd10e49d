#include "src/localization/TiaoLocalizationText.h"

#include "engine/core/Instance.h"
#include "engine/ui/Text.h"
#include "src/localization/TiaoLocalizationManager.h"

void TiaoLocalizationText::FindLabel() {
    if (text) return;
    text = GetComponent<kel::Text>();
    if (key.empty() && text) key = text->text;
}

void TiaoLocalizationText::Start() {
    FindLabel();
    Localize();
}

// Localizes as the label is shown, before it is drawn: a panel built hidden
// and shown in the middle of a frame would otherwise draw its keys once, its
// Start coming only with the next frame's updates.
void TiaoLocalizationText::OnEnable() {
    FindLabel();
    Localize();
}

void TiaoLocalizationText::Localize() {
    TiaoLocalizationManager* table = kel::InstanceOf<TiaoLocalizationManager>();
    if (!text || !table) return;
    text->text = key.empty() ? std::string() : table->GetTiaoValue(key);
}
