/*
 * Lays a picture over the labels of the start panel, if one is registered, and sets the hint
 * moving. For each label it finds the panel piece that holds it, takes the sprite out of a stored
 * template, centres an image on the piece and makes the label's text transparent. Each step may
 * come up empty, and then the label simply stays visible.
 */
#include "content/ui/StartPictures.h"

#include <memory>
#include <string>

#include "content/ui/UiParts.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/localization/TiaoLocalizationImage.h"
#include "src/ui/TiaoUIMoveTo.h"

namespace content {

namespace {

// The registered English copy of a localized picture stands as the scene's own picture.
std::shared_ptr<kel::Sprite> OwnPicture(const std::string& name) {
    // Fetches a template, not a sprite: the sprite has to be read from the renderer the template
    // adds when it is built.
    kel::TemplateRef stored = kel::resources::Load("Localization/english/" + name);
    if (!stored || !stored->build) return nullptr;
    // A throwaway object, destroyed on return; the shared pointer handed back keeps the sprite
    // alive.
    kel::SceneObject probe(stored->name);  // off the scene graph: nothing wakes
    stored->build(probe);
    auto* renderer = probe.GetComponent<kel::SpriteRenderer>();
    return renderer ? renderer->sprite : nullptr;
}

// The panel's direct child that holds the label, or nullptr.
kel::SceneObject* PieceHolding(kel::SceneObject* panel, kel::SceneObject* label) {
    // Climbs until the parent is the panel. A label directly under the panel is its own piece; a
    // label on a plate gives the plate; one outside the panel runs out of parents and gives
    // nullptr.
    kel::SceneObject* piece = label;
    while (piece && piece->Parent() != panel) piece = piece->Parent();
    return piece;
}

void PictureOver(kel::SceneObject* piece, kel::SceneObject* label, const std::string& pictureName) {
    std::shared_ptr<kel::Sprite> own = OwnPicture(pictureName);
    // Must come before the label is cleared below, or a missing picture would leave no words at
    // all.
    if (!own) return;
    kel::SceneObject* picture = ui::Place(piece, label->name + "Picture", {0.5f, 0.5f}, {0, 0},
                                          {own->Width(), own->Height()});
    auto* image = ui::Paint(picture, {1, 1, 1, 1}, false);  // drags start on the surface below
    image->sprite = own;
    image->preserveAspect = true;
    picture->AddComponent<TiaoLocalizationImage>()->ResetSize = true;
    // Only the alpha changes: the label object stays active and keeps its text.
    if (auto* text = label->GetComponent<kel::Text>()) text->color.a = 0;
}

// Moves the object between its place and a point 12 units higher, over and over from the start.
void Bob(kel::SceneObject* obj) {
    auto* move = obj->AddComponent<TiaoUIMoveTo>();
    move->Loop = true;
    move->PlayOnStart = true;
    move->speed = 18;
    move->movePoint = {{0, 0, 0}, {0, 12, 0}};
}

}  // namespace

void AddStartPictures(kel::SceneObject* startPanel) {
    struct Slot {
        const char* label;
        const char* picture;
        bool bobs;
    };
    for (Slot slot : {Slot{"Title", "title", false}, Slot{"StartHint", "starthint", true}}) {
        kel::SceneObject* label = startPanel->FindDescendant(slot.label);
        kel::SceneObject* piece = label ? PieceHolding(startPanel, label) : nullptr;
        // A panel without this label is no error; the other slot is still handled.
        if (!piece) continue;
        PictureOver(piece, label, slot.picture);
        // The piece moves, not the picture, so plate, label and picture stay together; it bobs
        // even when no picture was found.
        if (slot.bobs) Bob(piece);
    }
}

}  // namespace content
