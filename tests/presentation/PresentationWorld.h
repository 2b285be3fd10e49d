#pragma once
// A bare engine stepped at 60 frames a second on a screen of a chosen size,
// with the log captured: enough for the presentation behaviours, which need
// no game around them.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace presentationtest {

class PresentationWorld : public ::testing::Test {
protected:
    PresentationWorld() { kel::Screen::SetSize(720, 1280); }

    // A live object with one behaviour, created at once (it first runs in the next frame).
    template <class T>
    T* Add(const std::string& name) {
        return kel::CreateObject(name)->AddComponent<T>();
    }
    void Step(int frames = 1) { runner.Step(frames); }

    kel::LogCapture log;
    kel::Engine engine;
    kel::HeadlessRunner runner{engine};
};

}  // namespace presentationtest
