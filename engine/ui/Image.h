#pragma once
// A picture in a rect: the override sprite when set, else the sprite (none:
// a plain rect in `color`), tinted by `color`.
//
// Fill: Simple draws the whole picture; Radial360 draws the part swept
// clockwise from the top (12 o'clock) by FillAmount() of a full turn.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace kel {

class Image : public Graphic {
public:
    enum class FillMethod { Simple, Radial360 };

    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Sprite> overrideSprite;  // shown in place of `sprite`, which stays assigned
    FillMethod fillMethod = FillMethod::Simple;
    bool preserveAspect = false;

    const std::shared_ptr<Sprite>& ActiveSprite() const { return overrideSprite ? overrideSprite : sprite; }

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // kept in 0..1 (NaN counts as 0)

    // Sizes the rect to the active sprite's pixels (sizeDelta).
    void SetNativeSize();

private:
    float fillAmount_ = 1;
};

}  // namespace kel
