/*
 * Builds interface pieces by layering: Canvas makes a root, Place and Fill hang rects in the tree,
 * Paint and Label make a rect visible, and the button builders combine these. A button with depth
 * is an unseen pressable rect with decorative children that let presses through. The child named
 * "Top" carries the face, and DepthTop finds it by that name, so captions and icons added there
 * move with the face. These functions keep no state of their own; the object tree and the feel
 * component set up in AddDepth hold the pieces together.
 */
#include "content/ui/UiParts.h"

#include <algorithm>

#include "content/ui/ButtonFeel.h"
#include "content/generators/UiShapes.h"
#include "content/ui/Outline.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/localization/TiaoLocalizationText.h"
#include "src/ui/TiaoUIScaleCanvas.h"

namespace content::ui {

kel::SceneObject* Canvas(kel::Scene& scene, const std::string& name, int sortingOrder, CanvasLife life) {
    kel::SceneObject* root = scene.CreateObject(name);
    if (life == CanvasLife::Run) kel::KeepAlive(root);
    root->AddComponent<kel::Canvas>()->sortingOrder = sortingOrder;
    auto* scaler = root->AddComponent<kel::CanvasScaler>();
    scaler->mode = kel::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    root->AddComponent<TiaoUIScaleCanvas>();
    return root;
}

kel::SceneObject* Place(kel::SceneObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size) {
    kel::SceneObject* child = parent->CreateChild(name);
    child->AddComponent<kel::RectTransform>()->SetAnchoredRect(anchor, position, size);
    return child;
}

kel::SceneObject* Fill(kel::SceneObject* parent, const std::string& name) {
    kel::SceneObject* child = parent->CreateChild(name);
    child->AddComponent<kel::RectTransform>()->Stretch();
    return child;
}

kel::Image* Paint(kel::SceneObject* obj, kel::Color color, bool catchesPointer) {
    auto* image = obj->AddComponent<kel::Image>();
    image->color = color;
    image->raycastTarget = catchesPointer;
    return image;
}

kel::Text* Label(kel::SceneObject* obj, const std::string& text, int fontSize, kel::Color color) {
    auto* label = obj->AddComponent<kel::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = kel::Alignment::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

kel::Text* Display(kel::Text* label) {
    label->typeface = kel::Typeface::Display;
    return label;
}

kel::Text* Caption(kel::SceneObject* obj, const std::string& key, int fontSize, kel::Color color) {
    kel::Text* label = Label(obj, key, fontSize, color);
    obj->AddComponent<TiaoLocalizationText>()->key = key;
    return label;
}

kel::Button* Pressable(kel::SceneObject* obj, kel::Color face) {
    Paint(obj, face, true);
    return obj->AddComponent<kel::Button>();
}

// The product is not clamped, so a share above 1 would brighten. At 0.72, a channel of 0.5 becomes
// 0.36.
kel::Color Shade(kel::Color color, float share) {
    return {color.r * share, color.g * share, color.b * share, color.a};
}

// Creates the layers back to front: shadow, lip, then the top. Only the top is handed to the feel
// component, so shadow and lip stay put while the face moves. The feel goes on `pressedBy`, not on
// `obj`, because the object that takes the press may be a different one.
void AddDepth(kel::SceneObject* obj, kel::Button* pressedBy, kel::Color face, const std::shared_ptr<kel::Sprite>& shape,
              float depth) {
    constexpr kel::Color kShadow{0, 0, 0, 0.22f};
    constexpr kel::Color kSheen{1, 1, 1, 0.16f};
    constexpr float kLipShade = 0.72f;
    auto under = [&](const char* name, float drop, kel::Color color) {
        kel::SceneObject* layer = Fill(obj, name);
        // y points up, so a drop is negative. At a depth of 8 the lip hangs 8 units below the face
        // and the shadow 12, which leaves 4 units of shadow under the lip.
        layer->transform.SetLocalPosition({0, -drop, 0});
        Paint(layer, color, false)->sprite = shape;
    };
    under("Shadow", depth + 4, kShadow);
    under("Lip", depth, Shade(face, kLipShade));
    kel::SceneObject* top = Fill(obj, "Top");  // the face itself, and all that stands on it
    kel::Image* faceImage = Paint(top, face, false);
    faceImage->sprite = shape;
    kel::SceneObject* sheen = Fill(top, "Sheen");
    kel::RectTransform* rect = kel::RectOf(*sheen);
    // The sheen is set by anchors alone, so it follows the rect's size: on a face 100 units high
    // it runs from 58 to 90 above the bottom edge.
    rect->SetAnchors({0.18f, 0.58f}, {0.82f, 0.9f});
    Paint(sheen, kSheen, false)->sprite = Disc();
    auto* feel = AddButtonFeel(pressedBy);
    feel->face = faceImage;
    feel->top = top;
    // Three quarters of the depth: at 8 the face sinks 6, and 2 units of lip still show below it.
    feel->sink = depth * 0.75f;
}

void ButtonCaption(kel::Text& caption, kel::Color face) {
    constexpr float kRimShade = 0.55f;
    constexpr float kRimShare = 0.04f;  // of the font size: thinner than the HUD's, the face is calm behind it
    // A caption of size 50 gets a rim of 2; small captions whose share falls below kOutlineMin get
    // that minimum instead.
    Outline(caption, std::max(kOutlineMin, caption.fontSize * kRimShare), Shade(face, kRimShade));
}

kel::Button* DepthButton(kel::SceneObject* obj, kel::Color face, const std::shared_ptr<kel::Sprite>& shape,
                         float depth) {
    kel::Button* button = Pressable(obj, kel::Color{0, 0, 0, 0});  // the whole rect takes the press, unseen
    AddDepth(obj, button, face, shape, depth);
    return button;
}

// Falls back to `obj` when it has no "Top", so callers can add content without knowing whether the
// object has depth. Renaming the child in AddDepth would silently send captions to the unmoving
// object.
kel::SceneObject* DepthTop(kel::SceneObject* obj) {
    kel::SceneObject* top = obj->FindChild("Top");
    return top ? top : obj;
}

kel::SceneObject* ButtonTop(kel::Button& button) { return DepthTop(&button.Object()); }

kel::Button* PushButton(kel::SceneObject* obj, kel::Color face, const std::string& key, int fontSize, kel::Color ink,
                        const std::shared_ptr<kel::Sprite>& icon) {
    // The size is read once, and the radius, disc and insets below all come from it. `obj`
    // therefore needs its RectTransform with the final size before this call; a later resize would
    // not update them.
    const glm::vec2 size = kel::RectOf(*obj)->SizeDelta();
    // A radius of half the height makes both ends full half circles: 50 on a pill 100 high.
    kel::Button* button = DepthButton(obj, face, RoundedFace(size, size.y / 2));
    kel::SceneObject* label = Fill(ButtonTop(*button), "Label");
    ButtonCaption(*Display(Caption(label, key, fontSize, ink)), face);
    if (icon) {
        constexpr float kDiscShade = 0.86f;
        // For a pill 100 high the disc's centre is 50 from the left edge and the disc is 72 wide,
        // so it covers 14 to 86; the icon inside it is 40.
        const float end = size.y * 0.5f;  // the left cap's centre, from the left edge
        kel::SceneObject* disc = Place(ButtonTop(*button), "IconDisc", {0, 0.5f}, {end, 0}, glm::vec2(size.y * 0.72f));
        Paint(disc, Shade(face, kDiscShade), false)->sprite = Disc();
        Paint(Place(disc, "Icon", {0.5f, 0.5f}, {0, 0}, glm::vec2(size.y * 0.4f)), ink, false)->sprite = icon;
        // The label filled the whole top until now. At a height of 100 it starts 90 from the left,
        // 4 clear of the disc, and stops 20 short of the right edge.
        kel::RectOf(*label)->SetOffsetMin({size.y * 0.9f, 0});
        kel::RectOf(*label)->SetOffsetMax({-size.y * 0.2f, 0});
    }
    return button;
}

}  // namespace content::ui
