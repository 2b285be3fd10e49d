#pragma once
// The sounds, localized pictures and icons the build generates (tools/) into
// its assets folder, read once when the content is registered (a picture or
// an icon when a screen first asks for it):
//   sounds/bounce.wav, button.wav, coin.wav, smash.wav, gameover.wav,
//     levelup.wav, revive.wav, break0..7.wav → the tower's clips
//   Localization/<lang>/<name>.png → resource "Localization/<lang>/<name>", a
//     template whose SpriteRenderer carries the picture (for TiaoLocalizationImage)
//   icons/<name>.png → GeneratedIcon(name), the menu buttons' icons
//
// Each is read by its asset name through kel::Assets (engine/platform/Assets.h):
// the installed game's pack, the phone's package or a development folder. A
// missing or broken file is no error: its clip stays silent, its picture
// absent, and one log line names every such file (a broken picture or icon
// its own line, when first asked for).
#include <memory>
#include <string>

namespace kel {
struct Sprite;
}

namespace content {

struct TowerClips;

inline constexpr const char* kLocalizedPictures[] = {"title", "starthint"};
inline constexpr const char* kPictureLanguages[] = {"english", "chinese"};
inline constexpr const char* kIcons[] = {"soundon", "soundoff", "like", "ranking"};  // the shop's bag is drawn in code (UiShapes.h)

// Fills the clips and registers the pictures from the assets' source.
void LoadGeneratedAssets(TowerClips& clips);
// An icon LoadGeneratedAssets found, decoded on the first call; nullptr when
// it is missing or will not decode.
std::shared_ptr<kel::Sprite> GeneratedIcon(const std::string& name);

}  // namespace content
