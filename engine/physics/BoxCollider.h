#pragma once
// A box of full edge lengths `size` around `center` (local space), scaled per
// axis by the object's lossy scale.
#include "engine/physics/Collider.h"

namespace kel {

class BoxCollider final : public Collider {
public:
    glm::vec3 size{1};
    glm::vec3 center{0};

private:
    std::unique_ptr<btCollisionShape> CreateShape() const override;
    void ScaleShape(btCollisionShape& shape, glm::vec3 lossyScale) const override;
    glm::vec3 LocalCenter() const override { return center; }
};

}  // namespace kel
