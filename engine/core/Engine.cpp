/*
 * Runs the scene world: builds and unloads scenes, wakes, runs and destroys their behaviours, and
 * orders the work of one frame. Awaken gives a behaviour its slots in behaviours_ and the hook
 * lists and queues it in pendingStart_; RunStarts then sets started_, and RunHook calls those both
 * enabled and started. Destroy and LoadSceneAsync only queue their work, which Frame carries out
 * near its end. A destroyed behaviour leaves a null in the lists, so indexes hold during a walk,
 * and CompactBehaviours closes the gaps afterwards.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "engine/core/Assert.h"
#include "engine/core/internal/EngineClock.h"
#include "engine/core/internal/RoutineEntry.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/LogText.h"
#include "engine/core/Messages.h"

namespace kel {
namespace {

Engine* g_current = nullptr;

// The engine the scene functions below act on: one must be alive.
Engine& Running() {
    KEL_ASSERT(g_current, "an engine is alive when a scene function is called");
    return *g_current;
}

// Runs one hook of a behaviour; an exception becomes an error line.
template <class F>
void Guarded(const Behaviour* b, const char* hook, F&& f) {
    LogHookFailure(*b, hook, f);
}

void CollectPreOrder(SceneObject* obj, std::vector<SceneObject*>& out) {
    out.push_back(obj);
    for (auto& c : obj->Children()) CollectPreOrder(c.get(), out);
}

}  // namespace

// Engines nest: the newest is current, and its destructor puts back the one before it, so they
// must be destroyed in the reverse order of their creation or g_current would point at a dead
// engine.
Engine::Engine() : previous_(g_current), clock_(std::make_unique<core_internal::EngineClock>()) { g_current = this; }

// Scenes go first, while this engine is still current and its systems exist, because teardown
// hooks may call either. Coroutine frames still left are destroyed by hand, and before the
// systems.
Engine::~Engine() {
    UnloadAll();
    DestroyAllRoots(keepAlive_);
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    systemOrder_.clear();
    systems_.clear();
    g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

// ---------------------------------------------------------------- scenes

Scene* Engine::LoadSceneNow(const std::string& name) {
    if (!scenes::IsRegistered(name)) return BuildScene(name);  // the error line; the loaded scenes stay
    UnloadAll();
    return BuildScene(name);
}

std::shared_ptr<const AsyncOperation> Engine::LoadSceneAsync(const std::string& name, LoadMode mode) {
    // An unknown name is refused at the call, so the caller gets nullptr instead of an operation
    // waiting for a scene that cannot be built.
    if (!scenes::IsRegistered(name)) {
        log::Error(ErrorItem::SceneNotRegistered, {name});
        return nullptr;
    }
    auto op = std::make_shared<SceneLoad>();
    pendingLoads_.push_back({name, mode, op, clock_->frame});
    return op;
}

// The scene loaded last is the active one; with none loaded, new roots land in the kept-alive
// scene.
Scene* Engine::ActiveScene() const { return scenes_.empty() ? const_cast<Scene*>(&keepAlive_) : scenes_.back().get(); }

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

void Engine::KeepAlive(SceneObject* obj) {
    if (!obj) return;
    while (obj->Parent()) obj = obj->Parent();
    Scene* scene = obj->GetScene();
    if (!scene || scene == &keepAlive_) return;
    // A root made by a running scene builder must wake with its scene first;
    // it moves once the build is over.
    if (building_ > 0 && !obj->IsLive()) {
        keepAliveAfterBuild_.push_back(obj);
        return;
    }
    keepAlive_.Adopt(scene->Release(obj));
    HierarchyChanged(*obj);
}

Scene* Engine::BuildScene(const std::string& name) {
    const SceneBuilder* builder = scenes::Find(name);
    if (!builder) {
        log::Error(ErrorItem::SceneNotRegistered, {name});
        return nullptr;
    }
    // The scene joins the list before the builder runs, so it is the active one and CreateObject
    // calls in the builder put their roots here.
    scenes_.push_back(std::make_unique<Scene>(name));
    Scene* scene = scenes_.back().get();
    ++scenesBuilt_;
    // While this is above zero new roots are left not live and Instantiate does not wake them, so
    // the whole scene can wake together below. It is a count because one build may start another.
    ++building_;
    (*builder)(*scene);
    --building_;
    std::vector<SceneObject*> roots;
    for (auto& r : scene->Roots())
        if (!r->IsLive()) roots.push_back(r.get());
    Awaken(roots);  // one build: every OnCreate before the first OnEnable
    // Only the outermost build moves the roots set aside: in a nested one building_ is still 1 or
    // more here, and KeepAlive would put them off again.
    if (building_ == 0) {
        auto kept = std::move(keepAliveAfterBuild_);
        keepAliveAfterBuild_.clear();
        for (SceneObject* r : kept) KeepAlive(r);
    }
    return scene;
}

// Kept-alive objects are not touched. The scenes stay in the list until the last root has gone, so
// ActiveScene still answers for teardown hooks.
void Engine::UnloadAll() {
    for (auto& scene : scenes_) DestroyAllRoots(*scene);
    scenes_.clear();
}

// Root by root until none is left: a teardown hook may spawn a new root into
// the scene that is going (it is the active one), which must go the same way.
void Engine::DestroyAllRoots(Scene& scene) {
    while (!scene.Roots().empty()) DestroyNow(scene.Roots().front().get());
}

void Engine::SwitchScenes() {
    // The queue is emptied first: a load asked for by a builder or hook below goes into the new
    // queue and waits for a later frame.
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& load : loads) {
        // An additive load asked for by an Update in frame 10 is put back at the end of frame 10
        // and built at the end of frame 11; a single one is built at the end of frame 10.
        if (load.mode == LoadMode::Additive && load.requestedFrame >= clock_->frame) {
            pendingLoads_.push_back(std::move(load));  // additive loads finish on a later frame
            continue;
        }
        if (load.mode == LoadMode::Single) UnloadAll();
        BuildScene(load.name);
        load.op->done_ = true;
    }
}

// ---------------------------------------------------------------- objects

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent) {
    if (parent) return parent->CreateChild(std::move(name));
    SceneObject* obj = ActiveScene()->CreateObject(std::move(name));
    obj->live_ = building_ == 0;
    return obj;
}

SceneObject* Engine::Instantiate(const Template& templ, SceneObject* parent) {
    if (templ.reuse)
        if (SceneObject* again = templ.reuse()) {
            PlaceAgain(again, parent);
            again->SetActive(true);
            return again;
        }
    auto root = std::make_unique<SceneObject>(templ.name);
    if (templ.build) templ.build(*root);
    SceneObject* raw = root.get();
    bool live;
    if (parent) {
        root->parent_ = parent;
        parent->children_.push_back(std::move(root));
        parent->StructureChanged();
        // A copy under a parent that is not live yet stays asleep too; it is collected when the
        // parent's tree is woken.
        live = parent->live_;
    } else {
        ActiveScene()->Adopt(std::move(root));
        live = building_ == 0;
    }
    if (live) Awaken(raw);
    return raw;
}

// A copy used again joins its parent as a new one would: as the last child.
void Engine::PlaceAgain(SceneObject* obj, SceneObject* parent) {
    if (!parent || obj->parent_ != parent) {
        obj->SetParent(parent, false);
        return;
    }
    auto& siblings = parent->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [obj](auto& c) { return c.get() == obj; });
    // Moves the copy to the end and keeps the others in order: with children A, B, C and B used
    // again, the list becomes A, C, B.
    std::rotate(it, it + 1, siblings.end());
    parent->StructureChanged();
    HierarchyChanged(*obj);
}

// Only a request: the object stays alive until RunDestroys at the end of the frame, and the flag
// makes a second request do nothing.
void Engine::Destroy(SceneObject* obj) {
    if (!obj || obj->destroyRequested_) return;
    obj->destroyRequested_ = true;
    obj->ChangedBelow();
    pendingDestroy_.push_back(obj);
    MarkTrackedBelow(*obj);
}

// ---------------------------------------------------------------- kept lists

// Only the moved behaviours change places in a kept list.
void Engine::HierarchyChanged(const SceneObject& moved) { MarkTrackedBelow(moved); }

void Engine::MarkTracked(Behaviour* b) {
    for (auto& t : tracked_)
        if (t && !t->stale && t->Matches(b)) t->stale = true;
}

void Engine::MarkTrackedBelow(const SceneObject& obj) {
    for (auto& b : obj.Behaviours())
        if (b->enabled_) MarkTracked(b.get());
    for (auto& c : obj.Children()) MarkTrackedBelow(*c);
}

namespace {
void VisitObject(const SceneObject& o, void (*visit)(Behaviour*, void*), void* context) {
    if (!o.ActiveSelf() || o.IsDestroyedSelf()) return;  // nothing enabled below, or all going
    for (auto& b : o.Behaviours())
        if (b->IsEnabled()) visit(b.get(), context);
    for (auto& c : o.Children()) VisitObject(*c, visit, context);
}
}  // namespace

void Engine::VisitEnabled(void (*visit)(Behaviour*, void*), void* context) {
    for (auto& root : keepAlive_.Roots()) VisitObject(*root, visit, context);
    for (auto& scene : scenes_)
        for (auto& root : scene->Roots()) VisitObject(*root, visit, context);
}

namespace {
// Active objects, parents before children; true once nothing is left to find.
bool Seek(SceneObject& o, std::span<const std::string_view> names, std::span<SceneObject*> found, std::size_t& left) {
    // An inactive object hides its whole subtree from the search, so messages sent by name do not
    // reach it either.
    if (!o.ActiveSelf()) return false;
    // Each slot keeps its first match and is counted on its own: asked for the same name twice,
    // left starts at 2 and one object fills both slots, bringing it to 0.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!found[i] && o.name == names[i]) {
            found[i] = &o;
            if (--left == 0) return true;
        }
    for (auto& c : o.Children())
        if (Seek(*c, names, found, left)) return true;
    return false;
}
}  // namespace

SceneObject* Engine::Find(std::string_view name) const {
    SceneObject* found = nullptr;
    FindEach({&name, 1}, {&found, 1});
    return found;
}

void Engine::FindEach(std::span<const std::string_view> names, std::span<SceneObject*> found) const {
    std::fill(found.begin(), found.end(), nullptr);
    std::size_t left = names.size();
    if (left == 0) return;
    for (auto& r : keepAlive_.Roots())
        if (Seek(*r, names, found, left)) return;
    for (auto& s : scenes_)
        for (auto& r : s->Roots())
            if (Seek(*r, names, found, left)) return;
}

// ---------------------------------------------------------------- lifecycle

void Engine::Awaken(SceneObject* root) { Awaken(std::span<SceneObject* const>(&root, 1)); }

void Engine::Awaken(std::span<SceneObject* const> roots) {
    auto objects = objectLists_.Take();
    for (SceneObject* root : roots) CollectPreOrder(root, *objects);
    auto created = behaviourLists_.Take();
    for (SceneObject* o : *objects) {
        // All objects are marked live and their behaviours collected before the first hook, so a
        // hook that adds more does not disturb the two loops below.
        o->live_ = true;
        for (auto& b : o->behaviours_) created->push_back(b.get());
    }
    for (Behaviour* b : *created) Create(b);
    for (Behaviour* b : *created) EnableIfActive(b);
}

void Engine::AwakenBehaviour(Behaviour* b) {
    if (b->created_) return;
    Create(b);
    EnableIfActive(b);
}

// Joins the frame (Start pending) and runs OnCreate, once per behaviour.
void Engine::Create(Behaviour* b) {
    if (b->created_) return;
    b->created_ = true;
    b->slot_ = behaviours_.size();
    behaviours_.push_back(b);
    // Hooks that HookFoundEmpty has seen to be empty for this type are left out from the start, so
    // a later behaviour of the type does not join those lists.
    if (b->typeId_ != 0 && b->typeId_ < emptyHooksByType_.size()) b->emptyHooks_ |= emptyHooksByType_[b->typeId_];
    for (int h = 0; h < Behaviour::kFrameHookCount; ++h) {
        if (!b->HasHook(static_cast<Behaviour::FrameHook>(h))) continue;
        b->hookSlot_[h] = hooks_[h].items.size();
        hooks_[h].Add(b);  // not running: not started yet
    }
    pendingStart_.push_back(b);
    Guarded(b, "OnCreate", [&] { b->OnCreate(); });
}

// Tested for each behaviour after the OnCreate calls, since one of those may have deactivated the
// object or already caused this behaviour to be enabled.
void Engine::EnableIfActive(Behaviour* b) {
    if (!b->destroyed_ && !b->enabled_ && b->object_->ActiveInHierarchy()) SetEnabled(b, true);
}

void Engine::SetEnabled(Behaviour* b, bool enabled) {
    if (b->enabled_ == enabled) return;
    b->enabled_ = enabled;
    if (enabled && !b->started_) startsDue_ = true;
    UpdateRuns(b);
    MarkTracked(b);
    if (enabled) {
        Guarded(b, "OnEnable", [&] { b->OnEnable(); });
    } else {
        StopRoutines(b);  // deactivating the object stops its routines
        Guarded(b, "OnDisable", [&] { b->OnDisable(); });
    }
}

void Engine::ActiveChanged(SceneObject* obj) {
    auto objects = objectLists_.Take();
    CollectPreOrder(obj, *objects);
    for (SceneObject* o : *objects) {
        // Worked out for each object: a child switched off itself stays disabled when its parent
        // is activated.
        bool active = o->ActiveInHierarchy() && !o->IsDestroyed();
        // By index, since a hook may add a behaviour to this object and move the vector's storage.
        for (std::size_t i = 0; i < o->behaviours_.size(); ++i) {
            Behaviour* b = o->behaviours_[i].get();
            if (b->created_ && !b->destroyed_) SetEnabled(b, active);
        }
    }
}

void Engine::DestroyNow(SceneObject* obj) {
    obj->ChangedBelow();
    // The hooks below may add children or behaviours to the dying tree; go
    // round until none is left alive, so nothing outlives its object.
    auto objects = objectLists_.Take();
    auto all = behaviourLists_.Take();
    for (;;) {
        objects->clear();
        CollectPreOrder(obj, *objects);
        all->clear();
        for (SceneObject* o : *objects) {
            o->destroyRequested_ = true;
            for (auto& b : o->behaviours_)
                if (b->created_ && !b->destroyed_) all->push_back(b.get());
        }
        if (all->empty()) break;
        for (Behaviour* b : *all)
            if (b->enabled_) SetEnabled(b, false);
        for (Behaviour* b : *all) {
            if (b->destroyed_) continue;
            b->destroyed_ = true;
            Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
            // A second stop: SetEnabled stopped the routines before OnDisable, but that hook and
            // OnDestroy can start new ones while the object is still active.
            StopRoutines(b);
            b->LeaveAllActions();
            if (b->slot_ < behaviours_.size() && behaviours_[b->slot_] == b) {
                // Nulled instead of erased: RunHook may be walking the hook lists, and other
                // behaviours' slots must stay right until CompactBehaviours renumbers them.
                behaviours_[b->slot_] = nullptr;
                behaviourHoles_ = true;
            }
            for (HookList& list : hooks_) {
                std::size_t slot = b->hookSlot_[&list - hooks_];
                if (slot < list.items.size() && list.items[slot] == b) {
                    list.items[slot] = nullptr;
                    list.SetRuns(slot, false);
                    list.holes = true;
                }
            }
            std::erase(pendingStart_, b);
        }
    }
    // A hook may have asked to destroy an object of this tree that had not
    // been reached yet; that request would outlive the object.
    std::erase_if(pendingDestroy_,
                  [&](SceneObject* o) { return std::find(objects->begin(), objects->end(), o) != objects->end(); });
    std::unique_ptr<SceneObject> owned = obj->Detach();
    owned.reset();
}

void Engine::RunDestroys() {
    // Teardown hooks may ask for more destroys; these land in the emptied queue and are handled in
    // the next turn, within the same frame.
    while (!pendingDestroy_.empty()) {
        auto batch = objectLists_.Take();
        batch->swap(pendingDestroy_);
        // Every pointer of the batch is alive here; keep only the topmost ones,
        // since destroying a parent takes its children with it.
        auto tops = objectLists_.Take();
        for (SceneObject* o : *batch) {
            bool underAnother = false;
            for (SceneObject* p = o->Parent(); p && !underAnother; p = p->Parent())
                underAnother = std::find(batch->begin(), batch->end(), p) != batch->end();
            if (!underAnother && std::find(tops->begin(), tops->end(), o) == tops->end()) tops->push_back(o);
        }
        for (SceneObject* o : *tops) DestroyNow(o);
    }
}

// Frame calls this after its hooks, destroys and scene switches: closing the gaps renumbers the
// slots, which would upset a RunHook walk in progress.
void Engine::CompactBehaviours() {
    if (behaviourHoles_) {
        std::erase(behaviours_, nullptr);
        for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
        behaviourHoles_ = false;
    }
    for (HookList& list : hooks_) {
        if (!list.holes) continue;
        std::erase(list.items, nullptr);
        std::size_t h = static_cast<std::size_t>(&list - hooks_);
        // One bit per behaviour, 64 to a word, rounded up: 64 entries take (64 + 63) / 64 = 1 word
        // and 65 take 2. Positions have shifted, so the bits are set afresh from the flags.
        list.runs.assign((list.items.size() + 63) / 64, 0);
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            Behaviour* b = list.items[i];
            b->hookSlot_[h] = i;
            list.SetRuns(i, b->enabled_ && b->started_);
        }
        list.holes = false;
    }
}

// Calls one frame hook on the enabled and started behaviours of its list, in creation order. The
// base Update, LateUpdate and OnOverlay mark themselves empty through NoHook, so after its first
// call such a behaviour is taken off the list and costs nothing in later frames.
void Engine::RunHook(Behaviour::FrameHook hook, const char* name, void (Behaviour::*call)()) {
    HookList& list = hooks_[hook];
    std::size_t n = list.items.size();  // behaviours created meanwhile wait for the next frame
    // The bits are read afresh after each call: a hook may stop or destroy a later behaviour.
    for (std::size_t i = list.NextRunning(0, n); i < n; i = list.NextRunning(i + 1, n)) {
        Behaviour* b = list.items[i];
        Guarded(b, name, [&] { (b->*call)(); });
        if (list.items[i] == b && !b->HasHook(hook)) {  // (a hook that unloads everything clears its entry)
            list.items[i] = nullptr;
            list.SetRuns(i, false);
            list.holes = true;
            HookFoundEmpty(hook, *b);
        }
    }
}

// Whether a hook is empty depends on the type, so one behaviour's discovery serves all of the same
// type: those on the list leave it now, and the table keeps the answer for Create.
void Engine::HookFoundEmpty(Behaviour::FrameHook hook, const Behaviour& found) {
    const TypeId type = found.typeId_;
    if (type == 0) return;  // its type is not known
    if (type >= emptyHooksByType_.size()) emptyHooksByType_.resize(type + 1, 0);
    emptyHooksByType_[type] |= 1u << hook;
    HookList& list = hooks_[hook];
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        Behaviour* b = list.items[i];
        if (!b || b->typeId_ != type) continue;
        b->NoHook(hook);
        list.items[i] = nullptr;
        list.SetRuns(i, false);
        list.holes = true;
    }
}

void Engine::UpdateRuns(Behaviour* b) {
    bool runs = b->enabled_ && b->started_;
    for (HookList& list : hooks_) {
        // A behaviour that is not on this list has a slot of 0 or an old one, which may belong to
        // another, so the entry is compared before its bit is touched.
        std::size_t slot = b->hookSlot_[&list - hooks_];
        if (slot < list.items.size() && list.items[slot] == b) list.SetRuns(slot, runs);
    }
}

std::size_t Engine::BehaviourCount() const {
    return std::count_if(behaviours_.begin(), behaviours_.end(), [](Behaviour* b) { return b != nullptr; });
}

// ---------------------------------------------------------------- frame

void Engine::DeliverMessages() {
    if (long long dropped = messages::TakeDropped())
        log::Error(ErrorItem::MessagesDropped, {std::to_string(dropped), std::to_string(messages::kMaxWaiting)});
    for (Message& m : messages::TakeAll()) {
        if (m.folded > 0)
            log::Error(ErrorItem::MessagesFolded,
                       {OneLineForLog(m.method), OneLineForLog(m.objectName), std::to_string(m.folded + 1)});
        SceneObject* obj = Find(m.objectName);
        if (!obj) {
            log::Error(ErrorItem::MessageNoObject, {OneLineForLog(m.method), OneLineForLog(m.objectName)});
            continue;
        }
        bool delivered = false;
        // The first behaviour with a handler for the method takes the message; the break then ends
        // the walk, so the handler may add behaviours to the object.
        for (auto& b : obj->behaviours_) {
            auto it = b->messageHandlers_.find(m.method);
            if (it == b->messageHandlers_.end()) continue;
            delivered = true;
            auto handler = it->second;  // the handler may replace itself
            // what() may quote outside text, already cut once.
            LogFailure([&] { handler(m.text); },
                       [&] { return "SendMessage " + m.objectName + "." + m.method + " failed"; }, 2 * kMaxLogEcho);
            break;
        }
        if (!delivered) log::Error(ErrorItem::MessageNoReceiver, {OneLineForLog(m.method), m.objectName});
    }
}

void Engine::RunStarts() {
    // Most frames only hold behaviours of hidden objects here, still waiting:
    // they are looked at again only once something was enabled since.
    if (!startsDue_) return;
    startsDue_ = false;
    if (std::none_of(pendingStart_.begin(), pendingStart_.end(),
                     [](const Behaviour* b) { return b && b->enabled_ && !b->started_ && !b->destroyed_; }))
        return;
    // A Start may create behaviours whose own Start is then due in the same frame, so passes
    // repeat while new ones turn up. After 16 the rest wait for a later frame, so Starts that keep
    // spawning cannot hang this one.
    for (int pass = 0; pass < 16 && !pendingStart_.empty(); ++pass) {
        auto held = behaviourLists_.Take();
        std::vector<Behaviour*>& batch = *held;
        batch.swap(pendingStart_);
        auto waiting = behaviourLists_.Take();
        bool ranAny = false;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            Behaviour* b = batch[i];
            if (!b) continue;
            if (b->destroyed_ || b->started_) continue;
            if (!b->enabled_) {
                waiting->push_back(b);
                continue;
            }
            // Set before the call, along with the run bits, so Start is not entered twice, an
            // exception in it brings no retry, and the first Update follows in this same frame.
            b->started_ = true;
            UpdateRuns(b);
            ranAny = true;
            Guarded(b, "Start", [&] { b->Start(); });
            // A behaviour destroyed by this Start is taken out of pendingStart_,
            // but may still sit later in this batch.
            for (std::size_t j = i + 1; j < batch.size(); ++j)
                if (batch[j] && batch[j]->destroyed_) batch[j] = nullptr;
        }
        // Those still waiting, then the ones these Starts made.
        bool addedAny = !pendingStart_.empty();
        waiting->insert(waiting->end(), pendingStart_.begin(), pendingStart_.end());
        pendingStart_.swap(*waiting);
        if (!ranAny || !addedAny) break;
    }
}

// While paused, Frame returns at once, so clocks, hooks and queued destroys stand still; systems
// are told only when the state changes.
void Engine::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (EngineSystem* system : systemOrder_)
        LogFailure([&] { system->AppPaused(paused); }, [] { return std::string("a system's pause hook failed"); });
}

void Engine::Frame(float unscaledDelta) {
    if (paused_) return;
    // A negative delta counts as 0 and a long stall as maximumDelta, which also holds down the
    // number of fixed steps the loop below must catch up on.
    clock_->unscaledDelta = std::clamp(unscaledDelta, 0.0f, clock_->maximumDelta);
    clock_->delta = clock_->unscaledDelta * clock_->timeScale;
    clock_->unscaled += clock_->unscaledDelta;
    clock_->scaled += clock_->delta;
    ++clock_->frame;

    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FrameStart();
    DeliverMessages();

    // Systems go by index here and below: a hook they run may add a system
    // (Physics::World() does on first use).
    clock_->fixedAccumulator += clock_->delta;
    // Fixed steps use up the time gathered so far: with fixedDelta 0.02 and 0.05 gathered, two
    // steps run and 0.01 carries over. The small allowance lets a sum that rounding left just
    // short of a step still count as one.
    while (clock_->fixedAccumulator + 1e-7 >= clock_->fixedDelta) {
        clock_->fixedAccumulator -= clock_->fixedDelta;
        for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FixedStep(clock_->fixedDelta);
    }

    RunStarts();

    RunHook(Behaviour::kUpdateHook, "Update", &Behaviour::Update);

    RunRoutines(Phase::Normal);

    RunHook(Behaviour::kLateUpdateHook, "LateUpdate", &Behaviour::LateUpdate);

    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->UiEvents();

    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Draw();
    RunHook(Behaviour::kOverlayHook, "OnOverlay", &Behaviour::OnOverlay);

    RunRoutines(Phase::EndOfFrame);
    // Destroys come before scene switches, and compaction after both, since each leaves gaps in
    // the lists.
    RunDestroys();
    SwitchScenes();
    CompactBehaviours();
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FrameEnd();
}

// ---------------------------------------------------------------- free functions

SceneObject* CreateObject(std::string name, SceneObject* parent) {
    return Running().CreateObject(std::move(name), parent);
}
SceneObject* Instantiate(const TemplateRef& templ, SceneObject* parent) {
    if (!templ) {
        log::Error(ErrorItem::InstantiateNoTemplate);
        return nullptr;
    }
    return Running().Instantiate(*templ, parent);
}
void Destroy(SceneObject* obj) { Running().Destroy(obj); }
SceneObject* FindObject(std::string_view name) { return Running().Find(name); }
void KeepAlive(SceneObject* root) { Running().KeepAlive(root); }
std::shared_ptr<const AsyncOperation> LoadSceneAsync(const std::string& name, LoadMode mode) {
    return Running().LoadSceneAsync(name, mode);
}
// Not immediate: the switch happens at the end of a frame, so the caller's scene lives on until
// then.
void LoadScene(const std::string& name) { Running().LoadSceneAsync(name, LoadMode::Single); }
void Quit() {
    if (Engine* engine = Engine::Current()) engine->RequestQuit();
}

}  // namespace kel
