#pragma once
// A real window (Xvfb in CI) on a world's engine, for the tests and benchmarks
// that draw: it steps instead of the world's headless runner. By default it is
// unthrottled and keeps each frame to read back, on the GL API KELVORIN_GL asks
// for (the window suites run again with "es"). WindowWorld is a World with one;
// a game world opens its own (OpenTestWindow), and closes it before it ends.
#include <memory>

#include "engine/app/GlApi.h"
#include "engine/app/WindowedRunner.h"
#include "engine/core/Engine.h"
#include "shared/World.h"

namespace gametest {

inline kel::WindowSettings TestWindowSettings() {
    kel::WindowSettings settings;
    settings.keepLastFrame = true;
    settings.unthrottled = true;
    settings.gl = kel::GlApiFromEnvironment().api;
    return settings;
}

inline std::unique_ptr<kel::WindowedRunner> OpenTestWindow(kel::Engine& engine,
                                                           kel::WindowSettings settings = TestWindowSettings()) {
    return std::make_unique<kel::WindowedRunner>(engine, settings);
}

// A World drawn in a window; check window->Ok() before drawing.
class WindowWorld : public World {
public:
    explicit WindowWorld(kel::WindowSettings settings = TestWindowSettings())
        : window(OpenTestWindow(*engine, settings)) {}

    // Opens the window again with other settings (the old one closes first).
    void ReopenWindow(kel::WindowSettings settings) {
        window.reset();
        window = OpenTestWindow(*engine, settings);
    }

    std::unique_ptr<kel::WindowedRunner> window;  // goes before the engine
};

}  // namespace gametest
