#pragma once
// Behaviour: the base of everything attached to a scene object — the game's
// rules and the engine's own components (colliders, renderers, UI widgets).
//
// Lifecycle, in this order; the engine calls the hooks here and nowhere else:
//   1. OnCreate    — when the object is instantiated or its scene is loaded
//                    (every OnCreate of one build runs before its OnEnables)
//   2. OnEnable    — if the object is active in the hierarchy
//   3. Start       — "first run": just before the behaviour's first Update
//   4. Update      — every frame
//   5. LateUpdate  — every frame, after all Updates and the routine phase
//   OnEnable / OnDisable again on every change of active-in-hierarchy;
//   on Destroy: OnDisable (if enabled), then OnDestroy, at the end of the frame.
// Physics events (OnContactBegin, OnTriggerEnter) arrive after each fixed
// physics step; OnOverlay runs in the draw phase for immediate-mode labels.
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Action.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeId.h"

namespace kel {

class SceneObject;
class Transform;
class Collider;
struct Contact;

using RoutineId = long long;

class Behaviour : public ActionOwner {
public:
    Behaviour() = default;
    ~Behaviour() override;
    // Memory from the block pool: a level loads into what the last one left.
    static void* operator new(std::size_t size) { return blockpool::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept { blockpool::Give(block, size); }

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;

    // True between OnEnable and OnDisable.
    bool IsEnabled() const { return enabled_; }
    bool HasStarted() const { return started_; }
    // The id of its own (most derived) type; 0 if it was not added by AddComponent.
    TypeId OwnType() const { return typeId_; }

    template <class T>
    T* GetComponent() const;

    // Starts a waiting routine owned by this behaviour; its first step has
    // already run. Refused (error line) while the object is inactive.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    // Registers a handler for SendMessage(objectName, method, text).
    void RegisterMessage(const std::string& method, std::function<void(const std::string&)> handler);

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The empty hooks below tell the engine they are empty when first called,
    // so it stops calling them (an override that calls them should not).
    virtual void Update() { NoHook(kUpdateHook); }
    virtual void LateUpdate() { NoHook(kLateUpdateHook); }
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnOverlay() { NoHook(kOverlayHook); }
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Engine;
    enum FrameHook { kUpdateHook, kLateUpdateHook, kOverlayHook, kFrameHookCount };
    void NoHook(FrameHook h) { emptyHooks_ |= 1u << h; }
    bool HasHook(FrameHook h) const { return !(emptyHooks_ & (1u << h)); }
    unsigned emptyHooks_ = 0;
    std::size_t hookSlot_[kFrameHookCount] = {};  // index in the engine's list of each hook
    SceneObject* object_ = nullptr;
    bool created_ = false;
    bool enabled_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    std::size_t slot_ = 0;  // index in the engine's behaviour list
    TypeId typeId_ = 0;
    std::unordered_map<std::string, std::function<void(const std::string&)>> messageHandlers_;
};

}  // namespace kel

#include "engine/core/SceneObject.h"

namespace kel {

// b as a T (a behaviour type or an interface it implements), or nullptr:
// dynamic_cast's answer, asked once per pair of types.
template <class T>
T* As(Behaviour* b) {
    using type_internal::Kinship;
    if (!b) return nullptr;
    TypeId own = b->OwnType();
    if (own == 0) return dynamic_cast<T*>(b);
    TypeId asked = TypeIdOf<T>();
    if (own != asked) {
        Kinship& k = type_internal::KinshipOf(asked, own);
        if (k == Kinship::Unknown) k = dynamic_cast<T*>(b) ? Kinship::Yes : Kinship::No;
        if (k == Kinship::No) return nullptr;
    }
    if constexpr (std::is_base_of_v<Behaviour, T>)
        return static_cast<T*>(b);
    else
        return dynamic_cast<T*>(b);  // an interface beside Behaviour: a cross cast
}

}  // namespace kel

template <class T>
T* kel::Behaviour::GetComponent() const {
    return object_->GetComponent<T>();
}
