// The renderer sends desktop GL and OpenGL ES the same work, so one scene
// comes out as the same pixels on both; the window says which one it got.
#include <optional>

#include <gtest/gtest.h>

#include "engine/app/WindowedRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gl/GlProgram.h"
#include "shared/DrawScene.h"
#include "shared/TestWindow.h"

namespace kel::testing {
namespace {

struct Drawn {
    Texture frame;
    bool es = false;
    std::string windowLine;
};

// Meshes lit and unlit, text in both scripts and images off the centre (far
// positions are where too little vertex precision shows), drawn twice.
Drawn DrawSceneOn(GlApi api) {
    WindowSettings settings = gametest::TestWindowSettings();
    settings.gl = api;
    gametest::WindowWorld world(settings);
    EXPECT_TRUE(world.window->Ok()) << world.window->Error();
    if (!world.window->Ok()) return {};

    MakeCamera("Cam", {0.2f, 0.4f, 0.6f, 1}, 0, false);
    MakeQuad("Lit", MakeMaterial("lit", {0.3f, 0.9f, 0.4f, 1}), {-1.5f, 1, 0}, 2.5f);
    auto unlit = MakeMaterial("unlit", {0.9f, 0.2f, 0.3f, 1});
    unlit->unlit = true;
    MakeQuad("Unlit", unlit, {1.7f, -2.2f, 1}, 1.3f);
    Canvas* canvas = MakeCanvas("Canvas");
    MakeText(*canvas, "Latin", {-110, 520}, {480, 90}, "Level 17", 54, {1, 1, 1, 1});
    MakeText(*canvas, "Chinese", {150, -560}, {400, 90}, "关卡 得分", 48, {1, 0.9f, 0.3f, 1});
    MakeImage(*canvas, "Corner", {333, 611}, {41, 37}, {0.1f, 0.1f, 0.2f, 0.7f});
    MakeImage(*canvas, "Edge", {-347, -597}, {23, 61}, {1, 1, 1, 0.5f});
    world.window->Run(2);

    Drawn drawn{world.window->LastFrame(), gl::IsEsContext(), ""};
    for (const std::string& line : world.log.Infos())
        if (line.starts_with("window: ")) drawn.windowLine = line;
    return drawn;
}

TEST(GlesParity, OneSceneDrawsTheSamePixelsOnDesktopGlAndOnOpenGlEs) {
    Drawn desktop = DrawSceneOn(GlApi::Desktop);
    Drawn es = DrawSceneOn(GlApi::Es);
    ASSERT_GT(desktop.frame.width, 0);
    ASSERT_EQ(es.frame.width, desktop.frame.width);
    ASSERT_EQ(es.frame.height, desktop.frame.height);

    EXPECT_FALSE(desktop.es);
    EXPECT_TRUE(es.es);
    EXPECT_NE(desktop.windowLine.find(", OpenGL "), std::string::npos) << desktop.windowLine;
    EXPECT_EQ(desktop.windowLine.find("OpenGL ES"), std::string::npos) << desktop.windowLine;
    EXPECT_NE(es.windowLine.find(", OpenGL ES 3."), std::string::npos) << es.windowLine;

    // Fragments run at mediump on ES: a colour may round one step apart.
    constexpr float kStep = 1.5f / 255;
    int differ = 0;
    std::optional<glm::ivec2> first;
    for (int y = 0; y < desktop.frame.height; ++y)
        for (int x = 0; x < desktop.frame.width; ++x) {
            Color a = desktop.frame.GetPixel(x, y), b = es.frame.GetPixel(x, y);
            if (std::abs(a.r - b.r) <= kStep && std::abs(a.g - b.g) <= kStep && std::abs(a.b - b.b) <= kStep) continue;
            ++differ;
            if (!first) first = glm::ivec2(x, y);
        }
    EXPECT_EQ(differ, 0) << "first at (" << (first ? first->x : 0) << ", " << (first ? first->y : 0) << ")";
}

}  // namespace
}  // namespace kel::testing
