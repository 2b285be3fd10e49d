#pragma once
// The next level's number at the right end of the progress bar: it follows
// the current level's label (which the in-game panel writes) with that
// number plus one, rewritten only when the level label changes.
#include <string>

#include "engine/core/Behaviour.h"

namespace kel {
class Text;
}

namespace content {

class NextLevelLabel final : public kel::Behaviour {
public:
    kel::Text* level = nullptr;
    kel::Text* next = nullptr;

private:
    void LateUpdate() override;
    std::string followed_;
};

// Puts a NextLevelLabel on `next`'s object.
void FollowWithNextLevel(kel::Text* level, kel::Text* next);

}  // namespace content
