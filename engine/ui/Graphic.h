#pragma once
// A UI element that draws something in its rect: the base of Image and Text.
// It fills the rect of its own RectTransform (or of its nearest ancestor's
// when it has none). With raycastTarget it catches the pointer (see UiSystem),
// whatever its colour: a fully transparent image still catches it.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"

namespace kel {

class RectTransform;

class Graphic : public Behaviour {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    RectTransform* Placement() const;  // the rect it fills, or nullptr
    Rect ScreenRect() const;           // pixels, top-left origin; empty without one

private:
    friend class UiSystem;
    // The stamp of the last frame start that found it on screen (UiSystem::FrameStart).
    std::uint64_t onScreenStamp_ = 0;
};

}  // namespace kel
