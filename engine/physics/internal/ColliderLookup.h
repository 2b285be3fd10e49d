#pragma once
// Which Collider a Bullet object (and, for a compound body, which child
// shape) stands for. Colliders' own objects point at the collider; a body's
// object points at its Rigidbody, a static body's at its StaticBody, and each
// of their shapes at its collider.
#include <btBulletDynamicsCommon.h>

namespace kel {
class Collider;
class Rigidbody;
class StaticBody;
}  // namespace kel

namespace kel::physics_internal {

enum ObjectKind { kColliderObject = 1, kBodyObject = 2, kStaticObject = 3 };

inline void MarkAsCollider(btCollisionObject& object, Collider& c) {
    object.setUserIndex(kColliderObject);
    object.setUserPointer(&c);
}

inline void MarkAsBody(btCollisionObject& object, Rigidbody& rb) {
    object.setUserIndex(kBodyObject);
    object.setUserPointer(&rb);
}

inline void MarkAsStatic(btCollisionObject& object, StaticBody& body) {
    object.setUserIndex(kStaticObject);
    object.setUserPointer(&body);
}

inline bool IsStaticBody(const btCollisionObject& object) { return object.getUserIndex() == kStaticObject; }

// childIndex: the compound child Bullet reports, or -1.
inline Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderObject) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject && object->getUserIndex() != kStaticObject) return nullptr;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape->isCompound()) return static_cast<Collider*>(shape->getUserPointer());
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (compound->getNumChildShapes() == 0) return nullptr;
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) childIndex = 0;
    return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
}

}  // namespace kel::physics_internal
