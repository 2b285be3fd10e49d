/*
 * Zeroes both offsets once at Start, and does nothing on an object without a UI rectangle.
 */
#include "src/ui/TiaoUIscale.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

void TiaoUIscale::Start() {
    recttransform = kel::RectOf(Object());
    if (!recttransform) return;
    recttransform->SetOffsetMin({0, 0});
    recttransform->SetOffsetMax({0, 0});
}
