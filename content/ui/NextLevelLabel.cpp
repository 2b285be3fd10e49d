/*
 * Watches one label's text late in each frame and, when it changes, parses it as a whole number
 * and writes that number plus one to another label.
 */
#include "content/ui/NextLevelLabel.h"

#include <charconv>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "src/data/Saturating.h"

namespace content {

void NextLevelLabel::LateUpdate() {
    if (!level || !next || level->text == followed_) return;
    followed_ = level->text;
    int n = 0;
    auto [end, ec] = std::from_chars(followed_.data(), followed_.data() + followed_.size(), n);
    // The whole text must parse: "7" gives "8", while "7a" or a number too big for an int leaves
    // the label blank.
    next->text = ec == std::errc() && end == followed_.data() + followed_.size() ? std::to_string(SaturatingAdd(n, 1)) : "";
}

void FollowWithNextLevel(kel::Text* level, kel::Text* next) {
    auto* follow = next->Object().AddComponent<NextLevelLabel>();
    follow->level = level;
    follow->next = next;
}

}  // namespace content
