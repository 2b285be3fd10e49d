#pragma once
// TiaoLocalizationImage: when it first runs, shows the current language's copy
// of the image's picture in its place. The copy is the sprite renderer's
// picture of the template "Localization/<language>/<picture name>"; without
// one the image keeps its own picture and size.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace kel {
class Image;
struct Sprite;
}  // namespace kel

class TiaoLocalizationImage final : public kel::Behaviour {
public:
    bool ResetSize = true;  // size the rect to the localized picture

    void Localize();
    // The localized picture for a picture name, or nullptr.
    std::shared_ptr<kel::Sprite> loadTSprite(const std::string& spriteName);

private:
    void Start() override;

    kel::Image* image = nullptr;
};
