#pragma once
// Collider: the base of the shapes a scene object collides with (sphere, box,
// convex hull). The object's `tag` is what game rules read off a collider.
//
// Where a collider lives, decided before each physics step:
//   - under an enabled Rigidbody (on its object or an ancestor) a solid
//     collider becomes part of that body's shape; a trigger rides along as a
//     volume of its own, moved with its transform;
//   - under an enabled StaticBody (the nearer of the two counts) a solid
//     collider becomes part of that static body's one object;
//   - otherwise it is a kinematic object that follows its transform (and its
//     lossy scale) every step, so turning a ring turns its pieces' colliders.
// Static colliders never collide with each other, only with bodies.
//
// Lifecycle: OnEnable joins the world (placed at the next step or ray cast),
// OnDisable leaves it at once, OnDestroy releases the Bullet objects.
// Shape settings (radius, size, points, center, isTrigger) are read when it
// joins; after changing them on an enabled collider call Refresh().
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/physics/ChainStamp.h"

class btCollisionShape;
class btCollisionObject;

namespace kel {

class PhysicsWorld;
class Rigidbody;
class StaticBody;

class Collider : public Behaviour {
public:
    ~Collider() override;

    // A trigger reports OnTriggerEnter and never pushes anything.
    bool isTrigger = false;
    // Surface settings of a static collider or a trigger; the solid colliders
    // of a body or a static body take that body's own.
    float friction = 0.5f;
    float restitution = 0.0f;

    // The body this collider belongs to, or nullptr for a static collider
    // (also nullptr until its first physics step).
    Rigidbody* AttachedRigidbody() const { return body_; }
    // Rebuilds the shape from the current settings.
    void Refresh();

protected:
    Collider();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class StaticBody;

    // The shape in the object's local space, before scaling; nullptr (with an
    // error line) if the settings describe no shape.
    virtual std::unique_ptr<btCollisionShape> CreateShape() const = 0;
    // Makes the shape if it has none; false when CreateShape gave none.
    bool BuildShape();
    // Applies the object's lossy scale (default: per-axis local scaling).
    virtual void ScaleShape(btCollisionShape& shape, glm::vec3 lossyScale) const;
    // Offset of the shape from the object's origin, in local space.
    virtual glm::vec3 LocalCenter() const { return glm::vec3(0); }

    // Scales the shape to the object's lossy scale; true if that changed it.
    bool ApplyScale(glm::vec3 lossyScale);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    enum class Placement { None, Own, InBody, InStatic };
    PhysicsWorld* world_ = nullptr;  // set while enabled
    Rigidbody* body_ = nullptr;
    StaticBody* static_ = nullptr;  // the static body it was placed under (a trigger too)
    std::size_t part_ = 0;          // InStatic: its child index in the static body
    Placement placement_ = Placement::None;
    bool pending_ = false;  // waiting to be placed at the next step
    bool dropped_ = false;  // its object was destroyed: out for good
    std::size_t slot_ = 0;  // index in the world's collider list
    std::size_t looseSlot_ = 0;  // index in its list of those on their own or in a body
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // Own placement only
    ChainStamp stamp_;
    glm::vec3 appliedScale_{0};
};

}  // namespace kel
