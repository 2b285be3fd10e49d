/*
 * Fills the level complete panel's two lines from the level being played, taking their wording
 * from the localization table and falling back to level 1 without a level manager.
 */
#include "content/ui/LevelCompleteTexts.h"

#include "engine/core/Instance.h"
#include "engine/ui/Text.h"
#include "src/data/Saturating.h"
#include "src/game/TLevelManager.h"
#include "src/localization/TiaoLocalizationManager.h"

namespace content {
namespace {

// The key's text with the number in place of "{0}"; without the key, `plain`'s text.
std::string WithNumber(const char* key, const char* plain, int number) {
    auto* table = kel::InstanceOf<TiaoLocalizationManager>();
    std::string text = table ? table->GetTiaoValue(key) : std::string();
    const std::string digits = std::to_string(number);
    if (std::size_t at = text.find("{0}"); at != std::string::npos) return text.replace(at, 3, digits);
    // Also reached when the key's text lacks "{0}". With no table or an empty text the key itself
    // is shown, so level 3 gives "levelcomplete 3".
    std::string fallback = table ? table->GetTiaoValue(plain) : std::string();
    return (fallback.empty() ? std::string(plain) : fallback) + " " + digits;
}

}  // namespace

std::string LevelCompleteTitle(int level) { return WithNumber("levelnumcomplete", "levelcomplete", level); }

// The saturating add keeps the highest int level from overflowing; it then names itself as the
// next.
std::string NextLevelLine(int level) { return WithNumber("nextlevelnum", "nextlevel", SaturatingAdd(level, 1)); }

void LevelCompleteTexts::OnEnable() {
    auto* levels = kel::InstanceOf<TLevelManager>();
    const int level = levels ? levels->TCurrentLevel : 1;
    if (title) title->text = LevelCompleteTitle(level);
    if (next) next->text = NextLevelLine(level);
}

}  // namespace content
