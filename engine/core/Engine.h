#pragma once
// The engine: loaded scenes, the keep-alive set, time, and the frame.
//
// One frame, in order (Frame):
//   0. systems' FrameStart (what is on screen as the frame begins)
//   1. deliver queued messages (Messages.h)
//   2. fixed physics steps on scaled time (systems' FixedStep)
//   3. first runs (Start) of behaviours that have not run yet
//   4. per-frame steps (Update)
//   5. waiting routines resume
//   6. late per-frame steps (LateUpdate)
//   7. UI events (systems' UiEvents: click, drag begin/move/end)
//   8. draw (systems' Draw, then every behaviour's OnOverlay)
//   9. end-of-frame routines
//  10. deferred destroys
//  11. scene switch (pending single or additive loads)
// The input of a frame is injected by the runner before Frame is called.
// While the app is off the screen (SetPaused) a frame does none of it.
//
// Exactly one Engine is current at a time (the last one constructed); the
// free functions below act on it.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ScratchLists.h"

namespace kel {

namespace core_internal {
struct EngineAccess;
struct EngineClock;
}  // namespace core_internal

// A platform piece that joins the frame: physics, UI input, drawing, audio.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FrameStart() {}  // before the frame's messages
    virtual void FixedStep(float dt) {}
    virtual void UiEvents() {}
    virtual void Draw() {}
    virtual void FrameEnd() {}  // after deferred destroys
    // The app left the screen (true) or came back (false): Engine::SetPaused.
    virtual void AppPaused(bool paused) {}
};

enum class LoadMode { Single, Additive };

// A scene load that finishes on a later frame.
class SceneLoad : public AsyncOperation {
public:
    bool IsDone() const override { return done_; }

private:
    friend class Engine;
    bool done_ = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // Builds a scene at once, replacing every loaded scene (start-up, tests).
    Scene* LoadSceneNow(const std::string& name);
    // Loads at the end of the frame: Single replaces every loaded scene,
    // Additive adds one and finishes a frame later. nullptr (and an error
    // line) for a name that has no builder.
    std::shared_ptr<const AsyncOperation> LoadSceneAsync(const std::string& name, LoadMode mode);

    Scene* ActiveScene() const;  // the most recently loaded scene
    std::vector<Scene*> LoadedScenes() const;
    // Scenes built so far, reloads of the same one included: a watcher tells a
    // fresh load from the one it saw before, whatever lands at the same address.
    long long ScenesBuilt() const { return scenesBuilt_; }
    Scene& KeepAliveScene() { return keepAlive_; }
    // Moves obj's root into the keep-alive set. Called from a scene builder,
    // the root wakes with its scene first and moves when the build is over.
    void KeepAlive(SceneObject* root);

    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const Template& templ, SceneObject* parent = nullptr);
    void Destroy(SceneObject* obj);
    SceneObject* Find(std::string_view name) const;  // an active object by name, any scene
    // Find for several names in one walk: found[i] is what Find(names[i]) gives.
    void FindEach(std::span<const std::string_view> names, std::span<SceneObject*> found) const;

    void Frame(float unscaledDelta);

    // The app left the screen (a phone's app in the background, a minimised
    // window, a hidden browser tab) or came back. While paused, Frame does
    // nothing at all: no message is delivered, no physics step, Update,
    // routine or draw runs, and no time passes, so a countdown or a video
    // stands where it was. Each change is told to every system once
    // (AppPaused), in the order they were added; setting the state it has
    // already does nothing. The caller gives the first frame after it the
    // time of one frame, not the time away.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }

    // The game asks to leave (Back on its first screen): the runner ends
    // after this frame, as when the window is closed.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    template <class T>
    T* GetSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        auto& slot = systems_[std::type_index(typeid(T))];
        if (slot) std::erase(systemOrder_, slot.get());  // a second one of a type replaces the first
        slot = std::move(system);
        systemOrder_.push_back(raw);
        return raw;
    }

    std::size_t BehaviourCount() const;  // live behaviours (tests, benchmarks)

    // Every enabled behaviour that is a T and not being destroyed, in
    // hierarchy order: the keep-alive set first, then the loaded scenes in
    // load order, each depth first with parents before children. The engine
    // keeps the list and walks the scene again only after a change that can
    // alter it (a T enabled or disabled, a destroy, a move in the hierarchy);
    // the reference holds until the next such change.
    template <class T>
    const std::vector<T*>& Enabled();

private:
    // Behaviour, SceneObject and Time reach the plumbing below through it.
    friend struct core_internal::EngineAccess;

    // Routine scheduling (Behaviour's StartRoutine and StopRoutine).
    RoutineId Schedule(Behaviour* owner, Routine routine);
    void StopRoutine(const Behaviour* owner, RoutineId id);
    void StopRoutines(const Behaviour* owner);
    bool IsRoutineRunning(const Behaviour* owner, RoutineId id) const;

    // Lifecycle reports of SceneObject.
    void Awaken(SceneObject* root);
    void AwakenBehaviour(Behaviour* b);
    void ActiveChanged(SceneObject* obj);
    void HierarchyChanged(const SceneObject& moved);  // it moved in the order of objects (SetParent, keep-alive moves)

    enum class Phase { Normal, EndOfFrame };
    struct RoutineEntry;

    // One kept list of Enabled<T>.
    struct TrackedBase {
        virtual ~TrackedBase() = default;
        virtual bool Matches(Behaviour* b) const = 0;
        virtual void Refresh(Engine& engine) = 0;
        bool stale = true;
    };
    template <class T>
    struct Tracked final : TrackedBase {
        std::vector<T*> items;
        bool Matches(Behaviour* b) const override { return As<T>(b) != nullptr; }
        void Refresh(Engine& engine) override {
            items.clear();
            engine.VisitEnabled([](Behaviour* b, void* list) {
                if (T* t = As<T>(b)) static_cast<std::vector<T*>*>(list)->push_back(t);
            }, &items);
            stale = false;
        }
    };
    // Calls visit(b, context) for every enabled behaviour of an object not
    // being destroyed, in hierarchy order.
    void VisitEnabled(void (*visit)(Behaviour*, void*), void* context);
    void MarkTracked(Behaviour* b);  // b was enabled or disabled
    void MarkTrackedBelow(const SceneObject& obj);  // its enabled behaviours and those below leave the lists

    void DeliverMessages();
    void RunStarts();
    void RunRoutines(Phase phase);
    bool StepRoutine(Routine::Handle h, Phase phase);
    bool WaitIsOver(const WaitState& w, Phase phase) const;
    void RunDestroys();
    void DestroyNow(SceneObject* obj);
    void Awaken(std::span<SceneObject* const> roots);  // one batch: all OnCreates, then OnEnables
    void SwitchScenes();
    void UnloadAll();
    void DestroyAllRoots(Scene& scene);
    Scene* BuildScene(const std::string& name);
    void SetEnabled(Behaviour* b, bool enabled);
    void PlaceAgain(SceneObject* obj, SceneObject* parent);
    void Create(Behaviour* b);
    void EnableIfActive(Behaviour* b);
    void Stop(RoutineEntry& r);
    void CompactBehaviours();
    // Calls one per-frame hook on the enabled, started behaviours that have
    // it, in creation order; those whose hook turns out empty leave its list.
    void RunHook(Behaviour::FrameHook hook, const char* name, void (Behaviour::*call)());

    Scene keepAlive_{"KeepAlive"};
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<Behaviour*> behaviours_;  // live behaviours in creation order (null = gone)
    bool behaviourHoles_ = false;
    struct HookList {
        std::vector<Behaviour*> items;  // creation order (null = gone or empty hook)
        // One bit beside each item (bit i % 64 of word i / 64): whether it runs
        // (enabled and started). Most items of a scene sit disabled in pools and
        // hidden panels; the frame passes over 64 of them in one look.
        std::vector<std::uint64_t> runs;
        bool holes = false;

        void Add(Behaviour* b) {
            items.push_back(b);
            if (runs.size() * 64 < items.size()) runs.push_back(0);
        }
        void SetRuns(std::size_t i, bool on) {
            const std::uint64_t bit = std::uint64_t{1} << (i % 64);
            runs[i / 64] = on ? runs[i / 64] | bit : runs[i / 64] & ~bit;
        }
        // The first running item from i on, or n when there is none before n.
        std::size_t NextRunning(std::size_t i, std::size_t n) const {
            while (i < n) {
                if (std::uint64_t ahead = runs[i / 64] >> (i % 64)) return std::min(n, i + std::countr_zero(ahead));
                i = (i / 64 + 1) * 64;
            }
            return n;
        }
    };
    void UpdateRuns(Behaviour* b);  // after its enabled or started flag changed
    HookList hooks_[Behaviour::kFrameHookCount];
    // By behaviour type: the hooks found empty on one of them, so they are
    // empty on all. Copies kept disabled (a pool's, never called) leave the
    // lists with the first one found, and later ones never join them.
    std::vector<unsigned> emptyHooksByType_;
    void HookFoundEmpty(Behaviour::FrameHook hook, const Behaviour& found);
    std::vector<Behaviour*> pendingStart_;
    bool startsDue_ = false;  // a behaviour not started yet was enabled since RunStarts last looked
    std::vector<SceneObject*> pendingDestroy_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineId nextRoutineId_ = 1;
    const RoutineEntry* runningRoutine_ = nullptr;

    struct PendingLoad {
        std::string name;
        LoadMode mode;
        std::shared_ptr<SceneLoad> op;
        long long requestedFrame;
    };
    std::vector<PendingLoad> pendingLoads_;

    std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemOrder_;
    long long scenesBuilt_ = 0;
    bool paused_ = false;
    bool quitRequested_ = false;
    int building_ = 0;  // > 0 while a scene builder runs: its objects wake after it
    std::vector<SceneObject*> keepAliveAfterBuild_;  // kept alive by a builder, moved once awake
    std::vector<std::unique_ptr<TrackedBase>> tracked_;  // by the TypeId of T
    ScratchLists<SceneObject*> objectLists_;  // working lists of the calls above
    ScratchLists<Behaviour*> behaviourLists_;
    Engine* previous_ = nullptr;
    std::unique_ptr<core_internal::EngineClock> clock_;  // time state, read through Time.h
};

template <class T>
const std::vector<T*>& Engine::Enabled() {
    TypeId id = TypeIdOf<T>();
    if (id >= tracked_.size()) tracked_.resize(id + 1);
    auto& slot = tracked_[id];
    if (!slot) slot = std::make_unique<Tracked<T>>();
    if (slot->stale) slot->Refresh(*this);
    return static_cast<Tracked<T>&>(*slot).items;
}

// Free functions on the current engine, for behaviour code.
SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
SceneObject* Instantiate(const TemplateRef& templ, SceneObject* parent = nullptr);
void Destroy(SceneObject* obj);
SceneObject* FindObject(std::string_view name);
void KeepAlive(SceneObject* root);
std::shared_ptr<const AsyncOperation> LoadSceneAsync(const std::string& name, LoadMode mode);
void LoadScene(const std::string& name);  // Single, at the end of the frame
void Quit();  // Engine::RequestQuit of the current engine

}  // namespace kel
