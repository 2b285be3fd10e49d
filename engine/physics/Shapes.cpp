// The shapes of the three collider kinds.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/BulletMath.h"

namespace kel {
namespace {

using physics_internal::ToBt;

constexpr float kBoxMargin = 0.04f;  // Bullet's default, shrunk for thin boxes

float LargestAxis(glm::vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

}  // namespace

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape() const {
    return std::make_unique<btSphereShape>(radius);
}

void SphereCollider::ScaleShape(btCollisionShape& shape, glm::vec3 lossyScale) const {
    // Signs are ignored: a scale of (1, -3, 2) gives 3, so a radius of 0.5 becomes 1.5.
    float s = LargestAxis(lossyScale);
    shape.setLocalScaling(btVector3(s, s, s));
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape() const {
    return std::make_unique<btBoxShape>(ToBt(glm::abs(size) * 0.5f));
}

void BoxCollider::ScaleShape(btCollisionShape& shape, glm::vec3 lossyScale) const {
    glm::vec3 scale = glm::abs(lossyScale);
    shape.setLocalScaling(ToBt(scale));
    // Bullet's box keeps its margin inside the faces; it must fit the thinnest axis.
    glm::vec3 half = glm::abs(size) * 0.5f * scale;
    // At most half the thinnest half-extent: a box 0.05 thick has a half of 0.025 and gets 0.0125,
    // while a unit box could take 0.25 and keeps 0.04.
    shape.setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
}

// Without points there is no shape: the error is logged and the result is null, which a caller has
// to expect.
std::unique_ptr<btCollisionShape> ConvexHullCollider::CreateShape() const {
    if (points.empty()) {
        log::Error(ErrorItem::HullWithoutPoints, {Object().name});
        return nullptr;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    // False puts off the bounds, which would otherwise be recomputed for each point;
    // recalcLocalAabb then has to run before the hull is used.
    for (glm::vec3 p : points) hull->addPoint(ToBt(p), false);
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    return hull;
}

}  // namespace kel
