#pragma once
// A localization manager made the way a scene makes one: its table and preset
// language are set before it is created, on a device in a chosen language.
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/Device.h"
#include "src/localization/TiaoLocalizationManager.h"
#include "shared/GameWorld.h"

namespace gametest {

struct LocalizationWorld : GameWorld {
    ~LocalizationWorld() { kel::Device::OverrideLanguage(std::nullopt); }

    TiaoLocalizationManager* MakeManager(std::optional<std::string> table,
                                         kel::SystemLanguage device = kel::SystemLanguage::English,
                                         LanguageType preset = LanguageType::english) {
        kel::Device::OverrideLanguage(device);
        TiaoLocalizationManager* made = nullptr;
        kel::Instantiate(kel::MakeTemplate("TiaoLocalizationManager", [&](kel::SceneObject& o) {
            made = o.AddComponent<TiaoLocalizationManager>();
            made->data = std::move(table);
            made->languageType = preset;
        }));
        return made;
    }
};

// Four lines of head (the header is line 2), then the rows.
inline std::string Table(const std::string& header, const std::string& rows) {
    return "ignored line 0\nignored line 1\n" + header + "\nignored line 3\n" + rows;
}

}  // namespace gametest
