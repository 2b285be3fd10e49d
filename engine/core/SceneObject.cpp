/*
 * Keeps the object tree linked and tells the engine when it changes. A node owns its children and
 * behaviours, while its links to parent and scene are plain pointers. SetParent takes the object
 * out through Detach, hands it to its new owner, restores its placement and notifies the engine
 * last, once the tree is whole again. With no engine running, the edits still apply but nobody is
 * notified.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/internal/EngineAccess.h"
#include "engine/core/Scene.h"

namespace kel {

using Access = core_internal::EngineAccess;

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}

SceneObject::~SceneObject() {
    // Children first, then our own behaviours: a behaviour may hold a pointer to its children.
    children_.clear();
    behaviours_.clear();
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    StructureChanged();
    // Reported even when an inactive ancestor means the state in the hierarchy stays the same.
    if (live_)
        if (Engine* e = Engine::Current()) Access::ActiveChanged(*e, this);
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
    for (auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view childName) const {
    for (auto& c : children_) {
        if (c->name == childName) return c.get();
        if (SceneObject* d = c->FindDescendant(childName)) return d;
    }
    return nullptr;
}

Scene* SceneObject::GetScene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
    // Must run while parent_ is still set, or the old ancestors would not see their subtree
    // change.
    StructureChanged();
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
        // Ownership moves out before the erase, which would otherwise destroy this object.
        std::unique_ptr<SceneObject> self = std::move(*it);
        siblings.erase(it);
        parent_ = nullptr;
        return self;
    }
    if (scene_) return scene_->Release(this);
    return nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_ && (parent || scene_)) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // can't move under our own descendant

    // World placement, active state and scene all depend on the parent chain, so they are read
    // before Detach cuts it.
    glm::mat4 world = transform.LocalToWorld();
    bool wasActive = ActiveInHierarchy();
    Scene* oldScene = GetScene();
    std::unique_ptr<SceneObject> self = Detach();
    if (!self) return;  // not in the graph (should not happen)
    StructureChanged();
    transform.ParentChanged();

    if (parent) {
        parent_ = parent;
        scene_ = nullptr;
        parent->children_.push_back(std::move(self));
        // The new parent's views of its subtree must see the newcomer, however it is placed.
        StructureChanged();
        // Counts from parent_ upwards, so it has to follow the new link.
        ChangedBelow();
    } else {
        Engine* e = Engine::Current();
        Scene* target = oldScene ? oldScene : (e ? e->ActiveScene() : nullptr);
        target->Adopt(std::move(self));
    }

    if (keepWorld) {
        // Undoes the new parent's placement: world x = 5 under an unrotated, unscaled parent at x
        // = 2 becomes local x = 3.
        glm::mat4 local = parent ? glm::inverse(parent->transform.LocalToWorld()) * world : world;
        glm::vec3 scale, translation, skew;
        glm::vec4 perspective;
        glm::quat rotation;
        // If the matrix can't be decomposed, the old local values stay.
        if (glm::decompose(local, scale, rotation, translation, skew, perspective)) {
            transform.SetLocalPosition(translation);
            transform.SetLocalRotation(rotation);
            transform.SetLocalScale(scale);
        }
    }

    Engine* e = Engine::Current();
    if (!e) return;
    Access::HierarchyChanged(*e, *this);
    // An object that joins a live tree for the first time is awakened; one already live only hears
    // of a changed active state, as when it moves from an active parent to an inactive one.
    if (!live_ && parent && parent->live_) {
        Access::Awaken(*e, this);
    } else if (live_ && wasActive != ActiveInHierarchy()) {
        Access::ActiveChanged(*e, this);
    }
}

SceneObject* SceneObject::CreateChild(std::string childName) {
    auto child = std::make_unique<SceneObject>(std::move(childName));
    SceneObject* raw = child.get();
    raw->parent_ = this;
    // Taking over the parent's live state lets Attach awaken behaviours added to this child at
    // once.
    raw->live_ = live_;
    children_.push_back(std::move(child));
    StructureChanged();
    return raw;
}

Behaviour* SceneObject::Attach(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    raw->object_ = this;
    behaviours_.push_back(std::move(b));
    StructureChanged();
    if (live_)
        if (Engine* e = Engine::Current()) Access::AwakenBehaviour(*e, raw);
    return raw;
}

}  // namespace kel
