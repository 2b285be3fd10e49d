// The rounded faces of buttons and shop cells: clear outside their corners,
// solid everywhere else, drawn once per shape; the frame round the ball in
// use; the shop's bag.
#include <utility>

#include <gtest/gtest.h>

#include "content/generators/UiShapes.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace {

int AlphaAt(const kel::Sprite& sprite, int x, int y) {
    const kel::Texture& t = *sprite.texture;
    return t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4 + 3];
}

TEST(UiShapes, ARoundedFaceIsClearOnlyBeyondItsCorners) {
    struct Case {
        glm::vec2 size;
        float radius;
    };
    for (Case c : {Case{{340, 110}, -1}, Case{{170, 190}, 22}, Case{{100, 40}, 500}, Case{{60, 60}, 0}}) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y << " r" << c.radius);
        auto face = content::RoundedFace(c.size, c.radius);
        const int w = face->texture->width, h = face->texture->height;
        EXPECT_EQ(w, static_cast<int>(c.size.x * 1.5f));
        EXPECT_EQ(h, static_cast<int>(c.size.y * 1.5f));
        // The middle of every edge and the centre are solid.
        for (auto [x, y] : {std::pair{w / 2, h / 2}, {w / 2, 0}, {w / 2, h - 1}, {0, h / 2}, {w - 1, h / 2}})
            EXPECT_GE(AlphaAt(*face, x, y), 250) << x << "," << y;
        // Corners are clear when rounded, solid when square.
        int corner = c.radius == 0 ? 255 : 0;
        for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
            EXPECT_EQ(AlphaAt(*face, x, y), corner) << x << "," << y;
    }
}

TEST(UiShapes, OneShapeIsDrawnOnceAndAnotherRadiusIsAnotherPicture) {
    EXPECT_EQ(content::RoundedFace({340, 110}), content::RoundedFace({340, 110}));
    EXPECT_NE(content::RoundedFace({340, 110}), content::RoundedFace({340, 110}, 10));
    EXPECT_NE(content::RoundedFace({180, 206}, 27), content::RoundedFrame({180, 206}, 27, 6)) << "a frame is its own";
}

// Solid along its rim only: the cell it frames shows through.
TEST(UiShapes, AFrameIsSolidOnItsRimAndClearInside) {
    auto frame = content::RoundedFrame({180, 206}, 27, 6);  // 270 x 309 pixels, a rim of 9
    const int w = frame->texture->width, h = frame->texture->height;
    for (auto [x, y] : {std::pair{w / 2, 2}, {w / 2, h - 3}, {2, h / 2}, {w - 3, h / 2}})
        EXPECT_GE(AlphaAt(*frame, x, y), 250) << "rim " << x << "," << y;
    for (auto [x, y] : {std::pair{w / 2, h / 2}, {w / 2, 14}, {14, h / 2}, {0, 0}})
        EXPECT_EQ(AlphaAt(*frame, x, y), 0) << "clear " << x << "," << y;
}

// Picture rows run down: the handle's arch over the body, open under it.
TEST(UiShapes, TheBagHasABodyAndAnOpenHandle) {
    const kel::Sprite& bag = *content::Bag();
    ASSERT_EQ(bag.texture->width, 128);
    struct Point {
        int x, y, alpha;
        const char* what;
    };
    for (Point p : {Point{64, 90, 255, "the body"}, Point{24, 112, 255, "the body's wide bottom"},
                    Point{64, 30, 255, "the top of the handle"}, Point{64, 43, 0, "the opening under the handle"},
                    Point{4, 4, 0, "a corner"}, Point{14, 52, 0, "beside the narrow top"},
                    Point{64, 126, 0, "under the body"}})
        EXPECT_EQ(AlphaAt(bag, p.x, p.y), p.alpha) << p.what;
}

// Each icon reads as its thing: points inside its shape solid, the gaps that
// make it that shape clear (picture rows run down).
TEST(UiShapes, TheButtonIconsHaveTheirShapes) {
    using content::ButtonIcon;
    struct Point {
        ButtonIcon icon;
        int x, y, alpha;
        const char* what;
    };
    for (Point p : {Point{ButtonIcon::Play, 60, 64, 255, "the triangle"}, Point{ButtonIcon::Play, 104, 30, 0, "above its tip"},
                    Point{ButtonIcon::Play, 20, 64, 0, "behind it"}, Point{ButtonIcon::Home, 64, 24, 255, "the roof's top"},
                    Point{ButtonIcon::Home, 36, 100, 255, "a wall"}, Point{ButtonIcon::Home, 64, 104, 0, "the door"},
                    Point{ButtonIcon::Home, 6, 100, 0, "beside the house"}, Point{ButtonIcon::Back, 90, 64, 255, "the shaft"},
                    Point{ButtonIcon::Back, 44, 46, 255, "the upper stroke"}, Point{ButtonIcon::Back, 90, 36, 0, "above the shaft"},
                    Point{ButtonIcon::Back, 14, 20, 0, "beside the head"}}) {
        const kel::Sprite& icon = *content::IconShape(p.icon);
        EXPECT_EQ(AlphaAt(icon, p.x, p.y), p.alpha) << static_cast<int>(p.icon) << ": " << p.what;
    }
    EXPECT_NE(content::IconShape(ButtonIcon::Play), content::IconShape(ButtonIcon::Back));
}

}  // namespace
