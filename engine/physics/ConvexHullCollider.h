#pragma once
// The convex hull of `points` (local space), scaled per axis by the object's
// lossy scale. A concave outline collides as its hull. The surface sits
// kHullMargin outside the points (Bullet's rounding margin, kept small).
#include <vector>

#include "engine/physics/Collider.h"

namespace kel {

class ConvexHullCollider final : public Collider {
public:
    static constexpr float kHullMargin = 0.01f;

    std::vector<glm::vec3> points;

private:
    std::unique_ptr<btCollisionShape> CreateShape() const override;
};

}  // namespace kel
