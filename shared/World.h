#pragma once
// The base of every running world of the tests and benchmarks: an engine
// stepped by a headless runner (60 frames a second unless told), with the log
// captured from before the engine is made. The worlds built on it add what
// they need: GameWorld the game's services, SdkScene the SDK's objects,
// PushWorld a push server, the module suites' fixtures (core, physics, ui,
// render, draw, window) their helpers. A world whose services or journals the
// engine's objects use while it ends calls Stop() first in its destructor, so
// the engine goes before they do. A window test steps through a window on the
// same engine instead (shared/TestWindow.h).
#include <memory>
#include <string>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace gametest {

class World {
public:
    explicit World(float frameSeconds = 1.0f / 60.0f)
        : engine(std::make_unique<kel::Engine>()), runner(std::make_unique<kel::HeadlessRunner>(*engine, frameSeconds)) {}
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A new live object with one behaviour, created at once (OnCreate has run).
    template <class T>
    T* Add(const std::string& name) {
        return kel::CreateObject(name)->AddComponent<T>();
    }
    void Step(int frames = 1) { runner->Step(frames); }
    void RunFor(double seconds) { runner->RunFor(seconds); }

    kel::LogCapture log;
    std::unique_ptr<kel::Engine> engine;
    std::unique_ptr<kel::HeadlessRunner> runner;

protected:
    ~World() = default;
    // Ends the engine (and everything in its scenes) now.
    void Stop() {
        runner.reset();
        engine.reset();
    }
};

}  // namespace gametest
