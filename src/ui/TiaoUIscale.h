#pragma once
// TiaoUIscale: when it first runs, drops the margins of the UI rectangle on
// its object, so it covers the area between its anchors exactly.
#include "engine/core/Behaviour.h"

namespace kel {
class RectTransform;
}

class TiaoUIscale final : public kel::Behaviour {
private:
    void Start() override;

    kel::RectTransform* recttransform = nullptr;
};
