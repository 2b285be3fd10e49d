#pragma once
// The shared WindowWorld: a real window (Xvfb in CI) around a fresh engine,
// drawing through the offscreen buffer so every test can read back the frame
// it drew. The suite runs twice: on desktop GL and with KELVORIN_GL=es on
// OpenGL ES.
#include <memory>

#include <gtest/gtest.h>

#include "engine/app/WindowedRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "shared/TestWindow.h"

namespace kel::testing {

class WindowTest : public ::testing::Test, public gametest::WindowWorld {
protected:
    void SetUp() override { ASSERT_TRUE(window->Ok()) << window->Error(); }

    // Runs `frames` frames and reads the last one back.
    Texture Draw(int frames = 1) {
        window->Run(frames);
        return window->LastFrame();
    }
    glm::vec2 Size() const { return glm::vec2(window->DrawableSize()); }
    // The screen pixel at a fraction of the screen (0, 0 = top-left).
    glm::vec2 At(float fx, float fy) const { return Size() * glm::vec2(fx, fy); }
    // Canvas units (720 x 1280 reference, y up, from the centre) to screen pixels.
    glm::vec2 FromCanvasCentre(glm::vec2 units) const {
        float scale = Size().x / 720.0f;
        return Size() * 0.5f + glm::vec2(units.x, -units.y) * scale;
    }
};

inline Color PixelAt(const Texture& frame, glm::vec2 p) {
    return frame.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

// Channels within `tolerance` (alpha ignored: what the screen shows).
inline bool Near(Color a, Color b, float tolerance = 0.02f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline ::testing::AssertionResult LooksLike(Color actual, Color expected, float tolerance = 0.02f) {
    if (Near(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b
                                         << ") is not (" << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

}  // namespace kel::testing
