/*
 * Assembles interface pieces from child objects and components. Place and Fill create an object
 * with its rect, Paint, Label and Caption add components to an object handed in, and PushButton
 * chains these steps into a working button.
 */
#include "content/ui/UiParts.h"

#include "content/ui/ButtonFeel.h"
#include "content/generators/UiShapes.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/localization/TiaoLocalizationText.h"

namespace content::ui {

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
    // Text never takes presses, so a caption lying across a button leaves them to the face below.
    label->raycastTarget = false;
    return label;
}

kel::Text* Caption(kel::SceneObject* obj, const std::string& key, int fontSize, kel::Color color) {
    // The key goes in as the first text, and the localization component gets the same key to look
    // up.
    kel::Text* label = Label(obj, key, fontSize, color);
    obj->AddComponent<TiaoLocalizationText>()->key = key;
    return label;
}

kel::Button* PushButton(kel::SceneObject* obj, kel::Color face, const std::string& key, int fontSize, kel::Color ink) {
    // obj needs its RectTransform before this call, because the face is shaped from sizeDelta;
    // Place sets that up with a fixed size.
    Paint(obj, face, true)->sprite = RoundedFace(kel::RectOf(*obj)->sizeDelta);
    auto* button = obj->AddComponent<kel::Button>();
    AddButtonFeel(button);
    // The caption gets its own child stretched over obj, so it keeps to the face's rect.
    Caption(Fill(obj, "Label"), key, fontSize, ink);
    return button;
}

}  // namespace content::ui
