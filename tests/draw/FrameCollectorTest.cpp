// What a frame draws, collected headless from real scene objects.
#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/draw/FrameCollector.h"
#include "engine/draw/StableSort.h"
#include "shared/DrawScene.h"
#include "shared/World.h"

namespace kel::testing {
namespace {

// The reference size of the canvases: half of it gives them a scale factor of 0.5.
constexpr glm::vec2 kScreen{720, 1280};

class FrameCollectorTest : public ::testing::Test, public gametest::World {};

// Takes a screen point through a canvas matrix to normalized device coordinates, where the view's
// edges lie at -1 and 1. The division by w is needed for a matrix with perspective in it. Depth is
// dropped, so a test that cares about it has to work it out separately.
glm::vec2 ClipToNdc(const glm::mat4& m, glm::vec2 screen) {
    glm::vec4 clip = m * glm::vec4(screen, 0, 1);
    return glm::vec2(clip) / clip.w;
}

TEST_F(FrameCollectorTest, CamerasComeByDepthWithTheirClearAndOnlyTheLayersTheySee) {
    Camera* world = MakeCamera("World", Hex(0x336699), 0);
    // Bit n of the mask stands for layer n. This camera sees all layers but 5 and the next one
    // only layer 5, so the piece on layer 0 and the ball on layer 5 must land in one camera each.
    world->cullingMask = ~(1u << 5);
    Camera* models = MakeCamera("Models", {}, 1);
    models->cullingMask = 1u << 5;
    models->clearFlags = Camera::ClearFlags::DepthOnly;
    // Its depth is the lowest of the three, so it would come first in the list if inactive cameras
    // were collected.
    MakeCamera("Off", {}, -1)->Object().SetActive(false);
    auto material = MakeMaterial("m", {1, 0, 0, 1});
    MakeQuad("Piece", material, {0, 0, 0}, 1, 0);
    MakeQuad("Ball", material, {0, 0, 0}, 1, 5);
    MakeQuad("Hidden", material, {0, 0, 0}, 1, 0)->Object().SetActive(false);
    // A renderer without a material must be skipped, not collected with a null one.
    MakeQuad("NoMaterial", nullptr, {0, 0, 0}, 1, 0);

    FrameDrawList frame = CollectFrame(kScreen);
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_EQ(frame.cameras[0].background.color, Hex(0x336699));
    EXPECT_EQ(frame.cameras[1].clearFlags, Camera::ClearFlags::DepthOnly);
    ASSERT_EQ(frame.cameras[0].opaque.size(), 1u);
    ASSERT_EQ(frame.cameras[1].opaque.size(), 1u);
    // Column 3 of the matrix is the translation: this is the piece, at the origin.
    EXPECT_EQ(frame.cameras[0].opaque[0].model[3], glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(frame.cameras[0].opaque[0].material, material);  // shared, not copied
}

TEST_F(FrameCollectorTest, OpaqueMeshesComeNearestFirst) {
    MakeCamera("Cam", {});
    auto material = MakeMaterial("m", {1, 1, 1, 1});
    // Made in neither rising nor falling order of z, so the order of creation cannot pass for a
    // sorted one.
    for (float z : {4.0f, -2.0f, 9.0f}) MakeQuad("Piece", material, {0, 0, z}, 1);
    FrameDrawList frame = CollectFrame(kScreen);
    const auto& opaque = frame.cameras.at(0).opaque;
    ASSERT_EQ(opaque.size(), 3u);
    // The camera sits at z = -10 and looks along +z, so depth is z + 10: the quads at -2, 4 and 9
    // are 8, 14 and 19 deep.
    EXPECT_FLOAT_EQ(opaque[0].viewDepth, 8);
    EXPECT_FLOAT_EQ(opaque[1].viewDepth, 14);
    EXPECT_FLOAT_EQ(opaque[2].viewDepth, 19);
}

// The camera sees x in -2.8125..2.8125, y in -5..5 and z from -9.7 to 990.
// A mesh is left out only when no part of it can reach into that box: its
// bounds come from where its vertices lie and how far its object scales them,
// not from the object's origin.
TEST_F(FrameCollectorTest, MeshesOutsideTheViewAreLeftOut) {
    MakeCamera("Cam", {});
    struct Case {
        const char* name;
        glm::vec3 at;
        float scale;
        glm::vec3 vertices;  // where the unit quad's vertices sit around the object
        bool kept;
    };
    const Case cases[] = {
        {"in the middle", {0, 0, 0}, 1, {0, 0, 0}, true},
        {"half over the right edge", {3.2f, 0, 0}, 1, {0, 0, 0}, true},
        {"past the right edge", {3.6f, 0, 0}, 1, {0, 0, 0}, false},
        {"past the left edge", {-3.6f, 0, 0}, 1, {0, 0, 0}, false},
        {"above the top", {0, 5.8f, 0}, 1, {0, 0, 0}, false},
        {"below the bottom", {0, -5.8f, 0}, 1, {0, 0, 0}, false},
        {"behind the camera", {0, 0, -11}, 1, {0, 0, 0}, false},
        {"past the far plane", {0, 0, 1000}, 1, {0, 0, 0}, false},
        {"small but scaled up to reach in", {3.2f, 0, 0}, 10, {0, 0, 0}, true},
        {"origin outside, vertices inside", {4, 0, 0}, 1, {-4, 0, 0}, true},
        {"origin inside, vertices outside", {0, 0, 0}, 1, {0, 6, 0}, false},
    };
    std::vector<std::shared_ptr<Material>> materials;
    for (const Case& c : cases) {
        // Each case gets its own copy of the quad, because its vertices are moved below. The quad
        // is made smaller by the factor its object is scaled up: at scale 10 it is 0.1 wide and
        // covers x from 2.7 to 3.7 in the world, which reaches past the edge at 2.8125. Bounds
        // that ignored the scale would end at 3.15 and lose it.
        auto mesh = std::make_shared<Mesh>(*QuadMesh(c.scale == 1 ? 1 : 1 / c.scale));
        // Moves the vertices away from the object's origin: with the object at x = 4 and a shift
        // of -4 the quad lies in the middle of the view, though its origin is outside.
        for (glm::vec3& p : mesh->positions) p += c.vertices;
        // One material for each case serves as its tag, since a draw carries its material but not
        // the object's name.
        materials.push_back(MakeMaterial(c.name, {1, 1, 1, 1}));
        MakeQuad(c.name, materials.back(), c.at, 1, 0, mesh)->Object().transform.SetLocalScale(glm::vec3(c.scale));
    }

    FrameCollector collector;
    for (int frame = 0; frame < 2; ++frame) {  // the second from the kept bounds
        const auto& opaque = collector.Collect(kScreen).cameras.at(0).opaque;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            // Searched rather than indexed: the list is sorted by depth and lacks the meshes left
            // out, so its places do not match those of the table.
            bool kept = std::any_of(opaque.begin(), opaque.end(),
                                    [&](const MeshDraw& d) { return d.material == materials[i]; });
            EXPECT_EQ(kept, cases[i].kept) << cases[i].name << ", frame " << frame;
        }
    }
}

TEST_F(FrameCollectorTest, CanvasesGoOverAllCamerasOrIntoTheCameraTheySitIn) {
    // The four canvases are made out of order, with sorting orders 5, -1, 0 and 2. Only the one
    // that is no overlay and names a camera belongs to that camera; the other three must come out
    // as -1, 2, 5.
    Camera* cam = MakeCamera("Cam", {}, 0, false);
    Canvas* top = MakeCanvas("Top", 5);
    Canvas* back = MakeCanvas("Back", -1);
    Canvas* inView = MakeCanvas("InView", 0);
    inView->overlay = false;
    inView->worldCamera = cam;
    Canvas* lost = MakeCanvas("NoCamera", 2);
    lost->overlay = false;  // names no camera: drawn as an overlay
    for (Canvas* c : {top, back, inView, lost}) MakeImage(*c, c->Object().name + "Image", {0, 0}, {10, 10}, {1, 1, 1, 1});

    FrameDrawList frame = CollectFrame(kScreen);
    ASSERT_EQ(frame.overlayCanvases.size(), 3u);
    EXPECT_EQ(frame.overlayCanvases[0].sortingOrder, -1);
    EXPECT_EQ(frame.overlayCanvases[1].sortingOrder, 2);
    EXPECT_EQ(frame.overlayCanvases[2].sortingOrder, 5);
    ASSERT_EQ(frame.cameras.size(), 1u);
    ASSERT_EQ(frame.cameras[0].canvases.size(), 1u);

    // The camera's canvas covers its view exactly, on a plane inside the clip range.
    const glm::mat4& plane = frame.cameras[0].canvases[0].screenToClip;
    // Screen y runs down and clip y runs up, so the corner (0, 0) belongs at (-1, 1) and (720,
    // 1280) at (1, -1).
    glm::vec2 topLeft = ClipToNdc(plane, {0, 0}), bottomRight = ClipToNdc(plane, kScreen);
    EXPECT_NEAR(topLeft.x, -1, 1e-4f);
    EXPECT_NEAR(topLeft.y, 1, 1e-4f);
    EXPECT_NEAR(bottomRight.x, 1, 1e-4f);
    EXPECT_NEAR(bottomRight.y, -1, 1e-4f);
    // The middle of the screen. Its depth must lie strictly between -1 and 1, or the whole canvas
    // would be clipped away.
    glm::vec4 clip = plane * glm::vec4(360, 640, 0, 1);
    EXPECT_LT(std::abs(clip.z / clip.w), 1.0f);
    glm::vec2 overlayCorner = ClipToNdc(frame.overlayCanvases[0].screenToClip, kScreen);
    // An overlay has to hit the corner exactly, without the tolerance allowed to the canvas inside
    // the camera.
    EXPECT_EQ(overlayCorner, glm::vec2(1, -1));
}

TEST_F(FrameCollectorTest, CanvasItemsFollowTheHierarchyAndTextScalesWithCanvasAndRects) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeImage(*canvas, "Back", {0, 0}, {100, 100}, {0, 0, 1, 1});
    // Five items are made but three are expected: this one has an alpha of 0 and "Empty" has no
    // text, so neither is drawn.
    MakeImage(*canvas, "Invisible", {0, 0}, {100, 100}, {1, 1, 1, 0});
    Text* label = MakeText(*canvas, "Label", {0, 0}, {200, 50}, "Score", 40, {1, 1, 1, 1});
    Text* grown = MakeText(*canvas, "Grown", {0, 0}, {200, 50}, "x2", 40, {1, 1, 1, 1});
    grown->Object().transform.SetLocalScale({2, 2, 1});
    MakeText(*canvas, "Empty", {0, 0}, {200, 50}, "", 40, {1, 1, 1, 1});

    FrameDrawList frame = CollectFrame(kScreen / 2.0f);  // half the reference: scale factor 0.5
    ASSERT_EQ(frame.overlayCanvases.size(), 1u);
    const auto& items = frame.overlayCanvases[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<UiShape>(items[0]));
    const UiText& text = std::get<UiText>(items[1]);
    EXPECT_EQ(text.text, "Score");
    // Font size 40 at a canvas scale of 0.5 gives 20 pixels. The grown label's own scale of 2
    // brings it back to 40.
    EXPECT_FLOAT_EQ(text.pixelSize, 20);
    EXPECT_EQ(text.rect, label->ScreenRect());
    EXPECT_FLOAT_EQ(std::get<UiText>(items[2]).pixelSize, 40);
}

// An outline scales with the text; a label that stretches while scaled keeps
// its unscaled size (one picture for a whole pop) and says how far to stretch.
TEST_F(FrameCollectorTest, OutlinesScaleWithTheTextAndAPopStretchesOnePicture) {
    Canvas* canvas = MakeCanvas("Canvas");
    Text* outlined = MakeText(*canvas, "Outlined", {0, 0}, {200, 50}, "12", 40, {1, 1, 1, 1});
    outlined->outlineWidth = 4;
    outlined->outlineColor = {0.1f, 0.1f, 0.2f, 1};
    Text* popping = MakeText(*canvas, "Popping", {0, 0}, {200, 50}, "34", 40, {1, 1, 1, 1});
    // This label and "Grown" have the same scale of 1.25 and differ in this flag. With it the size
    // stays at 40 * 0.5 = 20 and the 1.25 is passed on as the stretch; without it the size becomes
    // 25 and the stretch stays 1.
    popping->stretchWhenScaled = true;
    popping->outlineWidth = 4;
    popping->Object().transform.SetLocalScale({1.25f, 1.25f, 1});
    Text* grown = MakeText(*canvas, "Grown", {0, 0}, {200, 50}, "56", 40, {1, 1, 1, 1});
    grown->Object().transform.SetLocalScale({1.25f, 1.25f, 1});

    FrameDrawList frame = CollectFrame(kScreen / 2.0f);  // scale factor 0.5
    const auto& items = frame.overlayCanvases.at(0).items;
    ASSERT_EQ(items.size(), 3u);
    const UiText& a = std::get<UiText>(items[0]);
    // The outline of 4 is multiplied by the canvas scale of 0.5, just as the font size is.
    EXPECT_FLOAT_EQ(a.outlineWidth, 2);
    EXPECT_EQ(a.outlineColor, outlined->outlineColor);
    EXPECT_FLOAT_EQ(a.stretch, 1);
    const UiText& b = std::get<UiText>(items[1]);
    EXPECT_FLOAT_EQ(b.pixelSize, 20) << "rasterized at its unscaled size";
    EXPECT_FLOAT_EQ(b.stretch, 1.25f);
    // The rim is left unscaled along with the text, at 4 * 0.5 = 2; multiplying it by 1.25 here
    // would count the pop twice once the picture is stretched.
    EXPECT_FLOAT_EQ(b.outlineWidth, 2);
    const UiText& c = std::get<UiText>(items[2]);
    EXPECT_FLOAT_EQ(c.pixelSize, 25) << "a label that does not stretch is drawn at its scaled size";
    EXPECT_FLOAT_EQ(c.stretch, 1);
}

// No label is drawn below the smallest legible size, its rim growing with
// it (a landscape window's column draws the design at 0.56); larger ones as they are.
TEST_F(FrameCollectorTest, ASmallLabelIsDrawnAtTheSmallestLegibleSize) {
    // A size of 17 at 0.5625 would be 9.5625 pixels and is raised to the limit, which the rows
    // ending at 12 pixels show to be 12. Its rim of 2 * 0.5625 = 1.125 grows by the same ratio, to
    // about 1.41. The row with 24 at 0.5 lands on the limit itself, so nothing about it may
    // change.
    struct Case {
        int fontSize;
        float scale, pixels, outline;
    } cases[] = {
        {17, 0.5625f, kSmallestTextPixels, 2 * kSmallestTextPixels / (17 * 0.5625f) * 0.5625f},
        {24, 0.5f, kSmallestTextPixels, 2 * 0.5f},
        {30, 0.5f, 15, 2 * 0.5f},
        {12, 1, 12, 2},
        {40, 0.5625f, 22.5f, 2 * 0.5625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fontSize) + " at " + std::to_string(c.scale));
        Canvas* canvas = MakeCanvas("Canvas");
        Text* label = MakeText(*canvas, "Label", {0, 0}, {200, 50}, "Aa", c.fontSize, {1, 1, 1, 1});
        label->outlineWidth = 2;
        // The canvas scale follows from the screen size handed in: 405 by 720 makes it 0.5625.
        FrameDrawList frame = CollectFrame(kScreen * c.scale);
        const UiText& drawn = std::get<UiText>(frame.overlayCanvases.at(0).items.at(0));
        EXPECT_FLOAT_EQ(drawn.pixelSize, c.pixels);
        EXPECT_NEAR(drawn.outlineWidth, c.outline, 1e-4f);
        canvas->Object().SetActive(false);  // out of the next case's frame
    }
}

// Full text contrast: every label black or white, whichever its colour is
// nearer, with a rim of the other at least its share of the size; a label's
// own wider rim stays, and its fading alpha too. Off, labels are as given.
TEST_F(FrameCollectorTest, FullTextContrastDrawsEveryLabelBlackOrWhiteWithTheOtherAsItsRim) {
    // The canvas holds two labels whose colours call for opposite inks, and both are collected
    // once with the setting off and once with it on. The first row of the table therefore holds
    // the labels' own values, scaled by 0.5.
    Canvas* canvas = MakeCanvas("Canvas");
    const Color orange{0.97f, 0.44f, 0, 0.5f}, slate{0.31f, 0.36f, 0.46f, 1};  // either side of the middle
    // Half transparent, to show that the alpha is carried over to the ink and to the rim. It has
    // no rim of its own, so the rim of 2 pixels in the second row, a tenth of the 20 pixel text,
    // comes from the setting alone.
    MakeText(*canvas, "Light", {0, 0}, {200, 50}, "1", 40, orange);
    Text* dark = MakeText(*canvas, "Dark", {0, 0}, {200, 50}, "2", 40, slate);
    // Comes to 6 pixels on screen, wider than the rim the setting asks for, so it has to be the
    // same in both rows.
    dark->outlineWidth = 12;
    struct Case {
        bool full;
        Color lightInk, lightRim, darkInk;
        float lightWidth, darkWidth;
    };
    const Case cases[] = {{false, orange, {0, 0, 0, 1}, slate, 0, 6},
                          {true, {1, 1, 1, 0.5f}, {0, 0, 0, 0.5f}, {0, 0, 0, 1}, 2, 6}};
    for (const Case& c : cases) {
        // The setting outlives this frame, so it is switched off again right after collecting. It
        // must not wait until after the checks: a failing ASSERT leaves the test at once and would
        // leave full contrast on for the tests that follow.
        ForcedTextContrast().full = c.full;
        FrameDrawList frame = CollectFrame(kScreen / 2.0f);  // scale factor 0.5
        ForcedTextContrast().full = false;
        const auto& items = frame.overlayCanvases.at(0).items;
        ASSERT_EQ(items.size(), 2u);
        const UiText& a = std::get<UiText>(items[0]);
        const UiText& b = std::get<UiText>(items[1]);
        EXPECT_EQ(a.color, c.lightInk) << c.full;
        EXPECT_EQ(a.outlineColor, c.lightRim) << c.full;
        EXPECT_FLOAT_EQ(a.outlineWidth, c.lightWidth) << c.full;
        EXPECT_EQ(b.color, c.darkInk) << c.full;
        EXPECT_FLOAT_EQ(b.outlineWidth, c.darkWidth) << c.full;
        if (c.full) {
            EXPECT_EQ(b.outlineColor, (Color{1, 1, 1, 1}));
            // The contrast ratio of white on black, (1 + 0.05) / (0 + 0.05) = 21, which is the
            // highest there is. Alpha plays no part in it.
            EXPECT_FLOAT_EQ((RelativeLuminance(a.color) + 0.05f) / (RelativeLuminance(a.outlineColor) + 0.05f), 21);
        }
    }
}

TEST_F(FrameCollectorTest, BlendedQuadsSortByOrderThenFarthestFirst) {
    MakeCamera("Cam", {});
    auto sprite = [&](const char* name, float z, int order) {
        SceneObject* obj = CreateObject(name);
        obj->transform.SetLocalPosition({0, 0, z});
        auto* r = obj->AddComponent<SpriteRenderer>();
        r->sortingOrder = order;
        // The alpha carries the sprite's z as a tag, so the checks below can tell which sprite a
        // draw came from.
        r->color = {1, 1, 1, z};
        return r;
    };
    sprite("Near", 1, 0);
    sprite("Far", 5, 0);
    sprite("Front", 9, 1);
    FrameDrawList frame = CollectFrame(kScreen);
    const auto& blended = frame.cameras.at(0).blended;
    ASSERT_EQ(blended.size(), 3u);
    // Within order 0 the sprite at z = 5 comes before the one at z = 1, so that nearer ones blend
    // over farther ones.
    EXPECT_EQ(blended[0].color.a, 5);
    EXPECT_EQ(blended[1].color.a, 1);
    EXPECT_EQ(blended[2].color.a, 9);  // a higher sorting order draws later, however far
    // The camera at z = -10 makes the sprite at z = 5 lie 15 deep.
    EXPECT_FLOAT_EQ(blended[0].viewDepth, 15);
}

// The collector keeps its list from frame to frame: what went away between
// two frames must not stay behind in the second, and a place that held a
// picture and now holds a string (or the other way round) holds only that.
TEST_F(FrameCollectorTest, AKeptListHoldsNothingOfTheFrameBefore) {
    MakeCamera("Cam", {});
    auto material = MakeMaterial("m", {1, 1, 1, 1});
    MakeQuad("Stays", material, {0, 0, 2}, 1);
    MeshRenderer* goes = MakeQuad("Goes", material, {0, 0, 4}, 1);
    auto* spark = CreateObject("Spark")->AddComponent<SpriteRenderer>();
    Canvas* canvas = MakeCanvas("Canvas");
    Image* back = MakeImage(*canvas, "Back", {0, 0}, {100, 100}, {0, 0, 1, 1});
    // A text this long is usually kept outside the string object itself, which makes this the
    // harder case when the label moves to another place in the kept list.
    MakeText(*canvas, "Label", {0, 0}, {200, 50}, "A label longer than a short string", 40, {1, 1, 1, 1});
    Image* front = MakeImage(*canvas, "Front", {50, 0}, {20, 20}, {1, 0, 0, 1});
    Image* emptied = MakeImage(*canvas, "Emptied", {0, 50}, {20, 20}, {0, 1, 0, 1});
    Canvas* panel = MakeCanvas("Panel", 3);
    MakeImage(*panel, "Dim", {0, 0}, {720, 1280}, {0, 0, 0, 0.5f});

    FrameCollector collector;
    // This refers to the collector's own list, which the next Collect fills anew. Everything about
    // the first frame has to be checked before that call.
    const FrameDrawList& first = collector.Collect(kScreen);
    ASSERT_EQ(first.cameras.at(0).opaque.size(), 2u);
    ASSERT_EQ(first.cameras.at(0).blended.size(), 1u);
    ASSERT_EQ(first.overlayCanvases.size(), 2u);
    ASSERT_EQ(first.overlayCanvases[0].items.size(), 4u);

    Destroy(&goes->Object());
    Destroy(&spark->Object());
    // With this image gone each later item moves up by one: the label takes a place that held a
    // shape, and "Front" takes the place that held the label. Both changes of kind are covered
    // this way.
    back->Object().SetActive(false);
    front->fillMethod = Image::FillMethod::Radial360;
    // An eighth of a full turn needs just one triangle of the fan, so 3 vertices must remain where
    // a whole image has a quad.
    front->SetFillAmount(0.125f);
    emptied->fillMethod = Image::FillMethod::Radial360;
    // Nothing is left to draw at a fill of 0, so the image must drop out of the list though it is
    // still active.
    emptied->SetFillAmount(0);
    panel->Object().SetActive(false);
    Step();

    const FrameDrawList& second = collector.Collect(kScreen);
    ASSERT_EQ(second.cameras.size(), 1u);
    ASSERT_EQ(second.cameras[0].opaque.size(), 1u);
    // The quad that stays is at z = 2, 12 in front of the camera.
    EXPECT_FLOAT_EQ(second.cameras[0].opaque[0].viewDepth, 12);
    EXPECT_TRUE(second.cameras[0].blended.empty());
    ASSERT_EQ(second.overlayCanvases.size(), 1u);
    const auto& items = second.overlayCanvases[0].items;
    ASSERT_EQ(items.size(), 2u);
    ASSERT_TRUE(std::holds_alternative<UiText>(items[0]));
    EXPECT_EQ(std::get<UiText>(items[0]).text, "A label longer than a short string");
    ASSERT_TRUE(std::holds_alternative<UiShape>(items[1]));
    const UiShape& eighth = std::get<UiShape>(items[1]);
    ASSERT_EQ(eighth.vertices.size(), 3u);  // the fan's one triangle, not the quad the place held
    for (const UiVertex& v : eighth.vertices) EXPECT_EQ(v.color, Color(1, 0, 0, 1));
}

// A canvas keeps its list of graphics and their scales from frame to frame;
// each change between two frames must still reach the second one.
TEST_F(FrameCollectorTest, ACanvasKeptListFollowsEveryChangeBetweenFrames) {
    struct Case {
        const char* change;
        // A plain function pointer: the changes capture nothing and work only on the objects
        // handed to them, which are made anew for each row.
        void (*apply)(Canvas& canvas, Canvas& other, SceneObject& group, Text& label);
        // Listed in drawing order, so a wrong order fails as well as a wrong size.
        std::vector<std::pair<std::string, float>> texts;  // what the canvas draws then, and at what size
    };
    // Text size follows the vertical scale, whatever its sign: 40 * 1.5 gives 60, and a scale of
    // -0.5 gives 20. The horizontal scale stays at 1 in both rows, so a size taken from it would
    // show as 40.
    const Case cases[] = {
        {"nothing", [](Canvas&, Canvas&, SceneObject&, Text&) {}, {{"Label", 40}, {"Last", 40}}},
        {"a label's group grows",
         [](Canvas&, Canvas&, SceneObject& group, Text&) { group.transform.SetLocalScale({1, 1.5f, 1}); },
         {{"Label", 60}, {"Last", 40}}},
        {"the label itself shrinks",
         [](Canvas&, Canvas&, SceneObject&, Text& label) { label.Object().transform.SetLocalScale({1, -0.5f, 1}); },
         {{"Label", 20}, {"Last", 40}}},
        {"a label made in the group",
         [](Canvas& canvas, Canvas&, SceneObject& group, Text&) {
             // Made on the canvas and then moved into the group, where it comes after "Label". It
             // must therefore be drawn between "Label" and "Last", not at the end where it was
             // created.
             Text* added = MakeText(canvas, "Added", {0, 0}, {200, 50}, "Added", 40, {1, 1, 1, 1});
             added->Object().SetParent(&group, false);
         },
         {{"Label", 40}, {"Added", 40}, {"Last", 40}}},
        {"the group hidden",
         [](Canvas&, Canvas&, SceneObject& group, Text&) { group.SetActive(false); }, {{"Last", 40}}},
        {"the label moved to the other canvas",
         [](Canvas&, Canvas& other, SceneObject&, Text& label) { label.Object().SetParent(&other.Object(), false); },
         {{"Last", 40}}},
        {"the group moved after the last label",
         [](Canvas& canvas, Canvas&, SceneObject& group, Text&) {
             // Detaching the group and attaching it again makes it the canvas's last child, so its
             // label is now drawn after "Last". The size of 40 has to survive both moves.
             group.SetParent(nullptr);
             group.SetParent(&canvas.Object(), false);
         },
         {{"Last", 40}, {"Label", 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Canvas* canvas = MakeCanvas("Canvas");
        Canvas* other = MakeCanvas("Other", 1);
        SceneObject* group = MakeRect(*canvas, "Group", {0, 0}, {300, 300});
        Text* label = MakeText(*canvas, "Label", {0, 0}, {200, 50}, "Label", 40, {1, 1, 1, 1});
        // The group was made before "Last", so its label is drawn first until a row changes that.
        label->Object().SetParent(group, false);
        MakeText(*canvas, "Last", {0, 0}, {200, 50}, "Last", 40, {1, 1, 1, 1});

        FrameCollector collector;
        // The result is not needed: this call fills the kept lists, so that the second one has
        // something out of date to correct.
        collector.Collect(kScreen);
        c.apply(*canvas, *other, *group, *label);
        Step();
        const FrameDrawList& frame = collector.Collect(kScreen);
        ASSERT_FALSE(frame.overlayCanvases.empty());
        std::vector<std::pair<std::string, float>> drawn;
        // The first overlay is "Canvas", with the lower sorting order of the two. A label moved to
        // "Other" therefore has to be missing here.
        for (const UiItem& item : frame.overlayCanvases[0].items)
            if (const auto* text = std::get_if<UiText>(&item)) drawn.emplace_back(text->text, text->pixelSize);
        EXPECT_EQ(drawn, c.texts);
        // Both canvases must be gone before the next row, or its frame would still draw this row's
        // labels.
        Destroy(&canvas->Object());
        Destroy(&other->Object());
        Step();
    }
}

// std::stable_sort's order, equal keys included, for lists long and short.
TEST(StableSort, GivesTheOrderOfStdStableSort) {
    // A fixed seed, so each run sorts the same lists.
    std::mt19937 random(7);
    std::vector<std::pair<int, int>> items, buffer;  // (key, place it started at)
    const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Starts with the empty list and the single item, then takes every length up to 70, so that a
    // change of method at some length within that range is covered on both sides.
    for (std::size_t n = 0; n <= 70; ++n) {
        items.clear();
        // Only five different keys, so any list of more than five items has equal ones. The second
        // number differs for each item and is ignored by the comparison, so it shows whether equal
        // keys kept their order.
        for (std::size_t i = 0; i < n; ++i) items.push_back({static_cast<int>(random() % 5), static_cast<int>(i)});
        auto expected = items;
        std::stable_sort(expected.begin(), expected.end(), byKey);
        StableSort(items, buffer, byKey);
        EXPECT_EQ(items, expected) << n << " items";
        // The buffer is lent by the caller and used again for the next length; the sort must hand
        // it back empty, with no items left in it.
        EXPECT_TRUE(buffer.empty());
    }
}

}  // namespace
}  // namespace kel::testing
