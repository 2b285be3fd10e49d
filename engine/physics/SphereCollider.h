#pragma once
// A sphere around `center` (local space). A non-uniform scale takes its
// largest axis, so the sphere stays round.
#include "engine/physics/Collider.h"

namespace kel {

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    glm::vec3 center{0};

private:
    std::unique_ptr<btCollisionShape> CreateShape() const override;
    void ScaleShape(btCollisionShape& shape, glm::vec3 lossyScale) const override;
    glm::vec3 LocalCenter() const override { return center; }
};

}  // namespace kel
