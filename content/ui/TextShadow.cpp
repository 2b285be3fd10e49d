/*
 * Draws a label's shadow as a second, darker text set slightly down and to the right. ShadowBefore
 * makes the empty shadow and has to be called before the label is created, so that the label draws
 * over it. FollowAsShadow then ties the two together, and TextShadow copies the text across
 * whenever it changes.
 */
#include "content/ui/TextShadow.h"

#include "content/ui/UiParts.h"
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {
namespace {

// The offset grows with the label past kOffsetFontSize, so a big score casts a
// shadow wide enough to read over the pale top of the tower.
constexpr glm::vec2 kOffset{3, -3};
// Up to this size the offset stays at kOffset; beyond it the offset grows in proportion.
constexpr float kOffsetFontSize = 40;
constexpr kel::Color kShade{0, 0, 0, 0.5f};

}  // namespace

void TextShadow::LateUpdate() {
    // Compares the text alone, so a new font size or alignment is carried over with the next
    // change of text.
    if (!label || !shadow || shadow->text == label->text) return;
    shadow->text = label->text;
    shadow->fontSize = label->fontSize;
    shadow->alignment = label->alignment;
}

kel::Text* ShadowBefore(kel::SceneObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size) {
    // The empty text and size 14 are placeholders until FollowAsShadow copies the label's own.
    kel::Text* shadow = ui::Label(ui::Place(parent, name + "Shadow", anchor, position + kOffset, size), "", 14, kShade);
    shadow->raycastTarget = false;
    return shadow;
}

void FollowAsShadow(kel::Text* label, kel::Text* shadow) {
    auto* follow = shadow->Object().AddComponent<TextShadow>();
    follow->label = label;
    follow->shadow = shadow;
    // Copied at once, so the shadow is right before the first LateUpdate.
    shadow->fontSize = label->fontSize;
    shadow->alignment = label->alignment;
    shadow->text = label->text;
    kel::RectTransform* shadowRect = kel::RectOf(shadow->Object());
    kel::RectTransform* labelRect = kel::RectOf(label->Object());
    // Sets the position afresh from the label, so the offset from ShadowBefore isn't added twice.
    // Size 60 gives a factor of 1.5 and an offset of (4.5, -4.5); size 30 keeps (3, -3).
    if (shadowRect && labelRect)
        shadowRect->anchoredPosition =
            labelRect->anchoredPosition + kOffset * std::max(1.0f, label->fontSize / kOffsetFontSize);
}

}  // namespace content
