// The game stays upright: a window wider than tall shows it in a centred
// portrait column, with bars beside it, and a touch lands in the column's
// own pixels.
#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/app/WindowFit.h"
#include "engine/core/Screen.h"
#include "engine/ui/Input.h"
#include "shared/DrawScene.h"
#include "tests/window/WindowFixture.h"

namespace kel::testing {
namespace {

TEST(GameArea, TallWindowsAreAllGameWideOnesAPortraitColumn) {
    struct Case {
        glm::ivec2 window, logical, origin, size;
    };
    const Case cases[] = {
        {{720, 1280}, {720, 1280}, {0, 0}, {720, 1280}},
        {{1080, 2340}, {720, 1280}, {0, 0}, {1080, 2340}},   // a tall phone fills its screen
        {{1000, 1000}, {720, 1280}, {0, 0}, {1000, 1000}},   // square: not wider than tall
        {{1280, 720}, {720, 1280}, {437, 0}, {405, 720}},    // 720 x 9/16 = 405, centred
        {{2340, 1080}, {720, 1280}, {866, 0}, {608, 1080}},  // 607.5 rounds to 608
        {{1280, 720}, {1280, 720}, {437, 0}, {405, 720}},    // a logical size given sideways is still portrait
        {{3, 1}, {720, 1280}, {1, 0}, {1, 1}},               // never narrower than a pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
        GameArea area = GameAreaOf(c.window, c.logical);
        EXPECT_EQ(area.origin, c.origin);
        EXPECT_EQ(area.size, c.size);
    }
}

WindowSettings Wide() {
    WindowSettings settings = gametest::TestWindowSettings();
    settings.logicalSize = {1280, 720};
    settings.keepSize = true;
    return settings;
}

class PortraitColumn : public ::testing::Test, public gametest::WindowWorld {
protected:
    PortraitColumn() : WindowWorld(Wide()) {}
};

TEST_F(PortraitColumn, AWideWindowShowsTheGameInACentredColumn) {
    ASSERT_TRUE(window->Ok()) << window->Error();
    const glm::ivec2 pixels = window->WindowPixels();
    if (pixels.x <= pixels.y) GTEST_SKIP() << "the display gave no wide window";
    const GameArea area = GameAreaOf(pixels, {1280, 720});
    EXPECT_EQ(window->DrawableSize(), area.size);
    EXPECT_EQ(window->GameOrigin(), area.origin);
    EXPECT_EQ(Screen::Width(), area.size.x) << "the game sees its column as the screen";
    EXPECT_EQ(Screen::Height(), area.size.y);

    const Color kSky{0.4f, 0.7f, 1.0f, 1};
    MakeCamera("Cam", kSky);
    window->Run(2);
    Texture frame = window->LastFrame();
    ASSERT_EQ(frame.width, area.size.x);
    EXPECT_TRUE(LooksLike(frame.GetPixel(2, 2), kSky));
    EXPECT_TRUE(LooksLike(frame.GetPixel(frame.width - 3, frame.height - 3), kSky));

    // What the window shows: the sky in the column, bars on both sides.
    Texture shown = window->WindowFrame();
    ASSERT_EQ(shown.width, pixels.x);
    ASSERT_EQ(shown.height, pixels.y);
    const int middle = pixels.y / 2;
    EXPECT_TRUE(LooksLike(shown.GetPixel(area.origin.x + area.size.x / 2, middle), kSky));
    EXPECT_TRUE(LooksLike(shown.GetPixel(area.origin.x + 1, middle), kSky)) << "the column's left edge";
    EXPECT_FALSE(Near(shown.GetPixel(area.origin.x - 1, middle), kSky)) << "a bar left of the column";
    EXPECT_FALSE(Near(shown.GetPixel(area.origin.x + area.size.x, middle), kSky)) << "a bar right of the column";

    // A touch at a tenth of the column's width lands a tenth into the game.
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 3;
    touch.tfinger.x = (area.origin.x + area.size.x * 0.1f) / pixels.x;
    touch.tfinger.y = 0.5f;
    ASSERT_EQ(SDL_PushEvent(&touch), 1);
    for (int i = 0; i < 2 && !Input::PointerDown(); ++i) window->Step();
    ASSERT_TRUE(Input::PointerDown());
    EXPECT_NEAR(Input::PointerPosition().x, area.size.x * 0.1f, 1.0f);
    EXPECT_NEAR(Input::PointerPosition().y, pixels.y * 0.5f, 1.0f);
}

}  // namespace
}  // namespace kel::testing
