#pragma once
// The level complete panel names the level done and the one that comes next,
// in the player's language: "Level 3 complete!" and "Next: level 4". The
// table's texts hold "{0}" where the number goes. Written each time the panel
// comes up, from the level this scene plays (the stored one is already raised).
#include <string>

#include "engine/core/Behaviour.h"

namespace kel {
class Text;
}

namespace content {

std::string LevelCompleteTitle(int level);
std::string NextLevelLine(int level);  // names the level after `level`

class LevelCompleteTexts final : public kel::Behaviour {
public:
    kel::Text* title = nullptr;
    kel::Text* next = nullptr;

private:
    void OnEnable() override;
};

}  // namespace content
