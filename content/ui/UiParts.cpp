#include "content/ui/UiParts.h"

#include "content/ui/ButtonFeel.h"
#include "content/generators/UiShapes.h"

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

kel::Text* Caption(kel::SceneObject* obj, const std::string& key, int fontSize, kel::Color color) {
    kel::Text* label = Label(obj, key, fontSize, color);
    obj->AddComponent<TiaoLocalizationText>()->key = key;
    return label;
}

kel::Button* Pressable(kel::SceneObject* obj, kel::Color face) {
    Paint(obj, face, true);
    return obj->AddComponent<kel::Button>();
}

kel::Button* PushButton(kel::SceneObject* obj, kel::Color face, const std::string& key, int fontSize, kel::Color ink) {
    kel::Button* button = Pressable(obj, face);
    obj->GetComponent<kel::Image>()->sprite = RoundedFace(kel::RectOf(*obj)->sizeDelta);
    AddButtonFeel(button);
    Caption(Fill(obj, "Label"), key, fontSize, ink);
    return button;
}

}  // namespace content::ui
