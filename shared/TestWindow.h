#pragma once
// A real window (Xvfb in CI) on a world's engine, for the tests and benchmarks
// that draw: it steps instead of the world's headless runner. Unthrottled, it
// keeps each frame to read back, on the GL API KELVORIN_GL asks for (the
// window suites run again with "es").
#include <memory>

#include "engine/app/GlApi.h"
#include "engine/app/WindowedRunner.h"
#include "engine/core/Engine.h"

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

}  // namespace gametest
