/*
 * Looks up a picture by the current language and the sprite's own name, and lays it over the image
 * only when the whole lookup succeeds.
 */
#include "src/localization/TiaoLocalizationImage.h"

#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/localization/TiaoLocalizationManager.h"

void TiaoLocalizationImage::Start() { Localize(); }

void TiaoLocalizationImage::Localize() {
    image = GetComponent<kel::Image>();
    // Without a sprite there is no name to look up, so the image is left alone.
    if (!image || !image->sprite) return;
    std::shared_ptr<kel::Sprite> localized = loadTSprite(image->sprite->name);
    if (!localized) return;
    // The own picture stays assigned, so its name stays the lookup name.
    image->overrideSprite = localized;
    if (ResetSize)
        if (kel::RectTransform* rect = kel::RectOf(Object()))
            rect->SetSizeDelta({localized->Width(), localized->Height()});
    if (TiaoLocalizationManager* table = kel::InstanceOf<TiaoLocalizationManager>())
        kel::log::Info(LanguageName(table->languageType));
}

std::shared_ptr<kel::Sprite> TiaoLocalizationImage::loadTSprite(const std::string& spriteName) {
    TiaoLocalizationManager* table = kel::InstanceOf<TiaoLocalizationManager>();
    if (!table) return nullptr;
    // For a sprite named title and the language english this gives Localization/english/title.
    std::string path = std::string("Localization/") + LanguageName(table->languageType) + "/" + spriteName;
    kel::TemplateRef stored = kel::resources::Load(path);
    if (!stored) return nullptr;
    // Built off the scene graph only to read its picture: no behaviour of it wakes.
    kel::SceneObject copy(stored->name);
    if (stored->build) stored->build(copy);
    auto* renderer = copy.GetComponent<kel::SpriteRenderer>();
    // The copy is destroyed on return, and the shared pointer keeps the picture alive beyond it; a
    // template without a sprite renderer gives null, which Localize treats as no translation.
    return renderer ? renderer->sprite : nullptr;
}
