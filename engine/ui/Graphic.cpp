/*
 * Looks for the rect transform afresh on each call, so moving the object in the tree leaves
 * nothing stale here.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace kel {

RectTransform* Graphic::Placement() const { return Object().GetComponentInParent<RectTransform>(); }

Rect Graphic::ScreenRect() const {
    RectTransform* rt = Placement();
    return rt ? rt->ScreenRect() : Rect{};
}

}  // namespace kel
