// The GL context taken away in the middle of a game and a new one made: the
// renderer builds everything again and the next frame is the frame before,
// pixel for pixel.
#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "shared/TestWindow.h"
#include "tests/ui_game/UiGameWorld.h"

namespace uitest {
namespace {

class ContextLoss : public ::testing::Test {
protected:
    void SetUp() override {
        window = gametest::OpenTestWindow(*world.engine);
        ASSERT_TRUE(window->Ok()) << window->Error();
        ASSERT_TRUE(world.Boot());
        world.Drag(40);
        window->Run(10);
        // Nothing moves from frame to frame: the two frames must be alike.
        kel::Time::SetTimeScale(0);
        window->Run(3);
        before = window->LastFrame();
        ASSERT_GT(before.width, 0);
        meshes = window->Renderer().Meshes().Size();
        programs = window->Renderer().ProgramsBuilt();
        ASSERT_GT(meshes, 0u);
        old = SDL_GL_GetCurrentContext();
    }
    void TearDown() override { window.reset(); }

    // The frame after the loss, and what the renderer holds then.
    void ExpectTheSameFrameFromANewContext() {
        EXPECT_NE(SDL_GL_GetCurrentContext(), old) << "a context of its own";
        EXPECT_EQ(window->Renderer().Meshes().Size(), 0u) << "nothing carried over from the old context";
        window->Run(1);
        ASSERT_TRUE(window->Ok()) << window->Error();
        kel::Texture after = window->LastFrame();
        ASSERT_EQ(after.width, before.width);
        ASSERT_EQ(after.height, before.height);
        EXPECT_TRUE(after.pixels == before.pixels) << "the frame after the new context differs from the one before";
        EXPECT_EQ(window->Renderer().Meshes().Size(), meshes);
        EXPECT_EQ(window->Renderer().ProgramsBuilt(), programs);
        EXPECT_EQ(window->ContextsMade(), 1);
        EXPECT_TRUE(world.log.ContainsPrefix("window: a new GL context ("));
    }

    UiGameWorld world{Sdk::Desktop};
    std::unique_ptr<kel::WindowedRunner> window;
    kel::Texture before;
    std::size_t meshes = 0;
    int programs = 0;
    SDL_GLContext old = nullptr;
};

TEST_F(ContextLoss, ANewContextDrawsTheSameFrame) {
    ASSERT_TRUE(window->RecreateContext()) << window->Error();
    ExpectTheSameFrameFromANewContext();
}

// SDL says the device was reset: the runner makes the new context itself.
TEST_F(ContextLoss, SdlsDeviceResetMakesANewContext) {
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    ASSERT_EQ(SDL_PushEvent(&reset), 1) << SDL_GetError();
    for (int i = 0; i < 2 && window->ContextsMade() == 0; ++i) window->Step();
    ASSERT_EQ(window->ContextsMade(), 1);
    kel::Texture after = window->LastFrame();
    EXPECT_TRUE(after.pixels == before.pixels);
}

}  // namespace
}  // namespace uitest
