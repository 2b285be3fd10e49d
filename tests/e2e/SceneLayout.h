#pragma once
// Where the tower scene's interface puts each element on a screen of a given
// size, and how it should look: the real boot and tower scenes, booted
// headless in the test process in the player's language and laid out, shown
// or not. The window tests then check the real game's pixels at those
// places, so moving a panel in the scene moves the checks with it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Sprite.h"
#include "engine/core/Rect.h"
#include "engine/core/Alignment.h"
#include "engine/core/Typeface.h"

namespace e2e {

// A text label as the renderer draws it.
struct LabelLook {
    std::string text;  // in the player's language when the label is localized
    bool localized = false;
    float pixelSize = 0;
    kel::Color color;
    kel::Alignment alignment = kel::Alignment::MiddleCenter;
    bool wrap = true;
    kel::Typeface typeface = kel::Typeface::Text;
};

struct Element {
    kel::Rect rect;  // screen pixels, (x, y) = top-left, y down
    std::optional<kel::Color> face;  // its image's colour
    std::shared_ptr<kel::Sprite> picture;  // its image's picture in the player's language, if it has one
    bool preserveAspect = false;
    std::optional<LabelLook> label;
};

struct SceneLayout {
    bool ok = false;
    std::string error;
    // By path from the canvas ("Canvas/GameOverPanel/Dim"), in hierarchy order.
    std::vector<std::pair<std::string, Element>> elements;
    std::vector<kel::Color> backgrounds;  // every colour set's background

    // The first element whose path ends with `path` ("Dim", "LevelUpPanel/Dim"),
    // or a test failure naming it.
    const Element& operator[](const std::string& path) const;
    // The same, or nullptr.
    const Element* Find(const std::string& path) const;
};

// `language`: "english" or "chinese". `openShop`: as after a press on the
// shop button, with the shop's items in place (an error without a shop).
SceneLayout ReadSceneLayout(glm::ivec2 screen, const std::string& language, bool openShop = false);

}  // namespace e2e
