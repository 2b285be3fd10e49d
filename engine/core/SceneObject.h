#pragma once
// SceneObject: a node of the scene graph — name, tag, layer, active flag,
// parent and children, one Transform and a list of behaviours.
//
// Active in the hierarchy = its own flag and every ancestor's. Objects are
// owned by their scene (roots) or their parent (children) as unique_ptrs;
// everything else holds plain pointers, valid until the end of the frame in
// which the object is destroyed (Destroy is deferred).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeId.h"

namespace kel {

class Behaviour;
class Scene;
class Engine;

class SceneObject {
public:
    explicit SceneObject(std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    // Memory from the block pool, as its behaviours' and its lists': a level
    // loads into what the last one left.
    static void* operator new(std::size_t size) { return blockpool::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept { blockpool::Give(block, size); }
    using ChildList = std::vector<std::unique_ptr<SceneObject>, blockpool::Allocator<std::unique_ptr<SceneObject>>>;
    using BehaviourList = std::vector<std::unique_ptr<Behaviour>, blockpool::Allocator<std::unique_ptr<Behaviour>>>;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{*this};

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    SceneObject* Parent() const { return parent_; }
    const ChildList& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(std::size_t i) const { return children_[i].get(); }
    SceneObject* FindChild(std::string_view childName) const;       // direct children
    SceneObject* FindDescendant(std::string_view childName) const;  // depth first, self excluded
    Scene* GetScene() const;

    // Moves this object under `parent` (nullptr: a root of its scene).
    // keepWorld keeps its world placement; otherwise its local values stay.
    void SetParent(SceneObject* parent, bool keepWorld = true);

    // A new empty child.
    SceneObject* CreateChild(std::string childName);
    // Room for this many children, so those that join later (a ring's
    // pieces, a piece's splashes) do not grow its list.
    void ReserveChildren(std::size_t count) { children_.reserve(count); }

    template <class T, class... A>
    T* AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;  // self first
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Adds to `out` instead of building a list of its own.
    template <class T>
    void AppendComponentsInChildren(bool includeInactive, std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInParent() const;  // self first
    const BehaviourList& Behaviours() const { return behaviours_; }

    // True once Destroy was called on it or an ancestor.
    bool IsDestroyed() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (o->destroyRequested_) return true;
        return false;
    }
    // True once Destroy was called on this object itself.
    bool IsDestroyedSelf() const { return destroyRequested_; }
    // True once it belongs to the live scene graph (its behaviours were created).
    bool IsLive() const { return live_; }

    // Raised whenever this object or one below it gains or loses a child, a
    // parent, a behaviour or its active flag; systems that keep views of a
    // subtree compare it to know the subtree still stands as they saw it.
    std::uint64_t SubtreeVersion() const { return subtreeVersion_; }
    // Raised whenever an object below this one (not this one itself) has its
    // transform changed or its destruction asked for: with SubtreeVersion, a
    // view of the placements below an object knows it still stands.
    std::uint64_t PosesBelowVersion() const { return posesBelow_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    Behaviour* Attach(std::unique_ptr<Behaviour> b);
    std::unique_ptr<SceneObject> Detach();  // takes this object out of its parent or scene
    template <class T>
    void AppendComponentsBelow(bool includeInactive, std::vector<T*>& out) const;  // this one counts

    void StructureChanged() {  // this one and every ancestor
        for (SceneObject* o = this; o; o = o->parent_) ++o->subtreeVersion_;
    }
    std::uint64_t subtreeVersion_ = 0;
    void ChangedBelow() {  // every ancestor
        for (SceneObject* o = parent_; o; o = o->parent_) ++o->posesBelow_;
    }
    std::uint64_t posesBelow_ = 0;

    std::string debugName_;
    bool activeSelf_ = true;
    bool live_ = false;
    bool destroyRequested_ = false;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    ChildList children_;
    BehaviourList behaviours_;
};

template <class T, class... A>
T* SceneObject::AddComponent(A&&... args) {
    auto b = std::make_unique<T>(std::forward<A>(args)...);
    b->typeId_ = TypeIdOf<T>();
    return static_cast<T*>(Attach(std::move(b)));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& b : behaviours_)
        if (T* t = As<T>(b.get())) return t;
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& c : children_)
        if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    AppendComponentsInChildren(includeInactive, out);
    return out;
}

template <class T>
void SceneObject::AppendComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
    if (includeInactive || ActiveInHierarchy()) AppendComponentsBelow(includeInactive, out);
}

template <class T>
void SceneObject::AppendComponentsBelow(bool includeInactive, std::vector<T*>& out) const {
    for (auto& b : behaviours_)
        if (T* t = As<T>(b.get())) out.push_back(t);
    for (auto& c : children_)
        if (includeInactive || c->activeSelf_) c->AppendComponentsBelow<T>(includeInactive, out);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace kel
