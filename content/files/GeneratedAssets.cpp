#include "content/files/GeneratedAssets.h"

#include <map>
#include <optional>

#include "content/files/PictureFile.h"
#include "content/common/TowerMeasures.h"
#include "content/files/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace content {

namespace {

// The asset's name when the source holds it.
std::optional<std::string> Find(const std::string& name) {
    return kel::Assets::Has(name) ? std::optional<std::string>(name) : std::nullopt;
}

// The file is read here, so one that will not read is said with the others
// at start; its samples are read again when a sound device first plays the
// clip, and a run without one never keeps them.
bool FillClip(kel::AudioClip& clip, const std::optional<std::string>& asset) {
    if (!asset) return false;
    std::optional<PcmSound> sound = ReadWav(*asset);
    if (!sound) return false;
    clip.samples.clear();
    clip.length = sound->samples.size();
    clip.sampleRate = sound->sampleRate;
    clip.channels = sound->channels;
    clip.readSamples = [name = *asset] {
        std::optional<PcmSound> again = ReadWav(name);
        return again ? std::move(again->samples) : std::vector<std::int16_t>{};
    };
    return true;
}

// A localized picture or an icon is decoded when a screen first asks for it,
// so the languages nobody plays in cost nothing at start-up and the first
// frame waits for no decoder. A file that will not decode is said once and
// gives no sprite: a localized picture's own stays, a button shows no icon.
struct LazyPicture {
    LazyPicture(std::string asset, std::string name) : asset(std::move(asset)), name(std::move(name)) {}
    std::string asset, name;
    bool tried = false;
    std::shared_ptr<kel::Sprite> sprite;

    const std::shared_ptr<kel::Sprite>& Get() {
        if (tried) return sprite;
        tried = true;
        if (std::shared_ptr<kel::Texture> texture = ReadPicture(asset, name))
            sprite = kel::MakeSprite(texture, {0.5f, 0.5f}, name);
        else
            kel::log::Info("generated picture unreadable, playing without it: " + asset);
        return sprite;
    }
};

bool RegisterPicture(const std::string& language, const std::string& name, const std::optional<std::string>& asset) {
    if (!asset) return false;
    auto picture = std::make_shared<LazyPicture>(*asset, name);
    kel::resources::Register("Localization/" + language + "/" + name,
                             kel::MakeTemplate(name, [picture](kel::SceneObject& root) {
                                 if (const auto& sprite = picture->Get())
                                     root.AddComponent<kel::SpriteRenderer>()->sprite = sprite;
                             }));
    return true;
}

std::map<std::string, std::shared_ptr<LazyPicture>>& Icons() {
    static std::map<std::string, std::shared_ptr<LazyPicture>> icons;
    return icons;
}

bool RegisterIcon(const std::string& name, const std::optional<std::string>& asset) {
    if (!asset) return false;
    Icons()[name] = std::make_shared<LazyPicture>(*asset, name);
    return true;
}

}  // namespace

// Gives nullptr both for a name that was not registered and for a file that will not decode. The
// first call for an icon does the decoding, so it can take longer than later ones.
std::shared_ptr<kel::Sprite> GeneratedIcon(const std::string& name) {
    auto it = Icons().find(name);
    return it == Icons().end() ? nullptr : it->second->Get();
}

void LoadGeneratedAssets(TowerClips& clips) {
    std::vector<std::string> missing;
    auto clip = [&](const std::shared_ptr<kel::AudioClip>& c) {
        std::string relative = "sounds/" + c->name + ".wav";
        if (!FillClip(*c, Find(relative))) missing.push_back(relative);
    };
    for (const auto& c : {clips.bounce, clips.button, clips.coin, clips.smash, clips.gameover, clips.levelup, clips.revive})
        clip(c);
    for (const auto& c : clips.breaks) clip(c);
    for (const char* language : kPictureLanguages)
        for (const char* name : kLocalizedPictures) {
            std::string relative = std::string("Localization/") + language + "/" + name + ".png";
            if (!RegisterPicture(language, name, Find(relative))) missing.push_back(relative);
        }
    Icons().clear();
    for (const char* name : kIcons) {
        std::string relative = std::string("icons/") + name + ".png";
        if (!RegisterIcon(name, Find(relative))) missing.push_back(relative);
    }
    if (missing.empty()) return;
    std::string line =
        "generated assets missing or unreadable (" + std::to_string(missing.size()) + "), playing without them:";
    for (const std::string& m : missing) line += " " + m;
    kel::log::Info(line);
}

}  // namespace content
