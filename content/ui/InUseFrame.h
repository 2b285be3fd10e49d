#pragma once
// The frame round the shop's ball in use: on the item whose name is the
// selected ball's number (TUIShop names its items so), hidden on the others.
// It follows the selection as it changes, whoever changes it.
#include "engine/core/Behaviour.h"

namespace kel {
class SceneObject;
}

namespace content {

class InUseFrame final : public kel::Behaviour {
public:
    kel::SceneObject* frame = nullptr;

private:
    void Start() override;
    void LateUpdate() override;

    int ball_ = -1;  // the item's ball, read from its name; -1: not an item
};

}  // namespace content
