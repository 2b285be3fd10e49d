#pragma once
// Small builders for the interface pieces content adds: the tower scene's
// panels, the shop, the start pictures, the SDK's views, the promotion, the
// effects' layer. A screen starts from Canvas; its colours are Palette.h's.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace kel {
class Button;
class Image;
class Scene;
class SceneObject;
class Text;
struct Sprite;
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
// A label in the rounded display face (titles, buttons, numbers).
kel::Text* Display(kel::Text* label);
// A centred label that shows the localized text of `key` (the key itself until the table answers).
kel::Text* Caption(kel::SceneObject* obj, const std::string& key, int fontSize, kel::Color color);
// A centred label whose text code writes.
kel::Text* Label(kel::SceneObject* obj, const std::string& text, int fontSize, kel::Color color);
// A plain face that catches the pointer, and the button it makes.
kel::Button* Pressable(kel::SceneObject* obj, kel::Color face);
// How far a button's face stands over its lip, in canvas units.
inline constexpr float kButtonDepth = 8;
// A button with depth over its whole rect: a soft shadow and a darker lip
// under a face of `shape` (stretched to the rect) with a light sheen on its
// upper half. While the finger is down the face, and all that stands on it,
// sinks onto the lip and darkens (ButtonFeel.h). Captions and icons go on
// ButtonTop.
kel::Button* DepthButton(kel::SceneObject* obj, kel::Color face, const std::shared_ptr<kel::Sprite>& shape,
                         float depth = kButtonDepth);
// Those layers alone, on `obj`, for a button whose press is taken by an
// object around it: they answer that button's presses.
void AddDepth(kel::SceneObject* obj, kel::Button* pressedBy, kel::Color face, const std::shared_ptr<kel::Sprite>& shape,
              float depth = kButtonDepth);
// What sinks with the face of a DepthButton (the button's own object for any other).
kel::SceneObject* ButtonTop(kel::Button& button);
kel::SceneObject* DepthTop(kel::SceneObject* obj);  // the same for AddDepth's object
// A pill of the rect's size with depth and a localized caption in the
// display face across it; with an icon, the icon stands on a darker disc in
// the pill's left end and the caption is centred in the rest.
kel::Button* PushButton(kel::SceneObject* obj, kel::Color face, const std::string& key, int fontSize, kel::Color ink,
                        const std::shared_ptr<kel::Sprite>& icon = nullptr);
// A light caption on a button's face gets a rim of the face's own colour,
// darker, so it reads on the brightest faces without a foreign outline.
void ButtonCaption(kel::Text& caption, kel::Color face);
// `color` darker, times `share` on each channel; its alpha kept.
kel::Color Shade(kel::Color color, float share);

}  // namespace content::ui
