#pragma once
// A bare World (an engine stepped at 60 frames a second, the log captured) on
// a screen of a chosen size: enough for the presentation behaviours, which
// need no game around them.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "shared/World.h"

namespace presentationtest {

class PresentationWorld : public ::testing::Test, public gametest::World {
protected:
    PresentationWorld() { kel::Screen::SetSize(720, 1280); }
};

}  // namespace presentationtest
