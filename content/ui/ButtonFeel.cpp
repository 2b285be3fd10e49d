/*
 * Gives a button its held look and its click sound; pointer events and the check each frame both
 * lead into Show, which acts only on a change.
 */
#include "content/ui/ButtonFeel.h"

#include <glm/glm.hpp>

#include "engine/core/Instance.h"
#include "engine/core/SceneObject.h"
#include "content/ui/UiParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/game/TiaoSoundManager.h"

namespace content {

void ButtonFeel::LateUpdate() { Show(button && button->IsPressed()); }

void ButtonFeel::Show(bool pressed) {
    if (pressed == pressedLook_) return;
    pressedLook_ = pressed;
    float s = pressed ? kPressedScale : 1.0f;
    GetTransform().SetLocalScale({s, s, 1});
    if (face) {
        // Taken on the way down only: the early return above keeps a held button from storing its
        // already darkened colour as the one to restore.
        if (pressed) restColor_ = face->color;
        face->color = pressed ? ui::Shade(restColor_, kPressedShade) : restColor_;
    }
    if (top) top->transform.SetLocalPosition({0, pressed ? -sink : 0, 0});
}

ButtonFeel* AddButtonFeel(kel::Button* button) {
    auto* feel = button->Object().AddComponent<ButtonFeel>();
    feel->button = button;
    button->onClick.Add(feel, [] {
        if (TiaoSoundManager* sound = kel::InstanceOf<TiaoSoundManager>()) sound->PlayBtn();
    });
    return feel;
}

}  // namespace content
