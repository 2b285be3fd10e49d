#pragma once
// TiaoUIScaleCanvas: when it first runs, has the canvas scaler on its object
// match the reference width on the one special screen (see ScreenFit.h) and
// the reference height everywhere else. The aspect ratio is logged first.
#include "engine/core/Behaviour.h"

class TiaoUIScaleCanvas final : public kel::Behaviour {
private:
    void Start() override;
};
