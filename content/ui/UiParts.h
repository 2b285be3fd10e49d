#pragma once
// Small builders for the interface pieces content adds: the tower scene's
// panels, the shop, the start pictures, the SDK's views, the promotion, the
// effects' layer. A screen starts from Canvas; its colours are Palette.h's.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace kel {
class Button;
class Image;
class Scene;
class SceneObject;
class Text;
}  // namespace kel

namespace content::ui {

// How long a canvas lives: with its scene, or for the whole run (kel::KeepAlive).
enum class CanvasLife { Scene, Run };

// The root of a screen: a canvas drawn in `sortingOrder` (higher over lower),
// laid out in 720x1280 units scaled with the screen. Which side decides is
// TiaoUIScaleCanvas's: the height, or the width on the game's special size.
kel::SceneObject* Canvas(kel::Scene& scene, const std::string& name, int sortingOrder = 0,
                         CanvasLife life = CanvasLife::Scene);

// A child whose rect is anchored on one point of its parent, `size` big, its
// centre `position` away from that point (canvas units, y up).
kel::SceneObject* Place(kel::SceneObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size);
// A child covering its parent's rect.
kel::SceneObject* Fill(kel::SceneObject* parent, const std::string& name);
// A plain coloured rect; `catchesPointer` false lets presses through to what lies below.
kel::Image* Paint(kel::SceneObject* obj, kel::Color color, bool catchesPointer);
// A centred label that shows the localized text of `key` (the key itself until the table answers).
kel::Text* Caption(kel::SceneObject* obj, const std::string& key, int fontSize, kel::Color color);
// A centred label whose text code writes.
kel::Text* Label(kel::SceneObject* obj, const std::string& text, int fontSize, kel::Color color);
// A plain face that catches the pointer, and the button it makes.
kel::Button* Pressable(kel::SceneObject* obj, kel::Color face);
// A rounded face (the size of the rect as placed) that catches the pointer,
// with a localized caption across it; it
// answers presses as ButtonFeel.h says.
kel::Button* PushButton(kel::SceneObject* obj, kel::Color face, const std::string& key, int fontSize, kel::Color ink);

}  // namespace content::ui
