// Canvas scaling and rect placement, checked through the screen rectangles
// the layout hands to the renderer and the pointer routing.
#include <cmath>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Layout.h"

namespace kel::testing {
namespace {

// Builds small trees of rects under a canvas, lays them out for a given screen size with LayoutAll
// and compares the rectangles that come out, within a thousandth of a unit. Screen rects count y
// down from the top left, while canvas rects and anchored positions count it up, so a move of -7
// in y adds 7 on screen. The first tests cover the scale, anchors, offsets and grids of a single
// layout. The later ones lay out, change something and lay out again, because a kept layout must
// notice the change; their rects are only meaningful after the LayoutAll that follows it.
void ExpectRect(const Rect& got, Rect want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// One screen size with the scale expected for it; match 0 follows the width, 1 the height.
struct ScalerCase {
    float width, height;
    float match;
    float scale;
};

class ScalerMatch : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(ScalerMatch, ScaleFollowsTheMatchedSide) {
    const ScalerCase& c = GetParam();
    CanvasScaler scaler;
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ScaleFor({c.width, c.height}), c.scale, 1e-4f);
}

// The scaler keeps its default reference resolution, which these figures take as 720 by 1280.
// Halfway on a 1440x1280 screen the ratios are 2 and 1, so the scale is the square root of 2, not
// their average of 1.5.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScalerMatch,
    ::testing::Values(ScalerCase{720, 1280, 0, 1}, ScalerCase{720, 1280, 1, 1},
                      ScalerCase{1125, 2436, 0, 1125.0f / 720}, ScalerCase{1125, 2436, 1, 2436.0f / 1280},
                      ScalerCase{1080, 2340, 0, 1.5f}, ScalerCase{1080, 2340, 1, 2340.0f / 1280},
                      ScalerCase{1280, 720, 1, 720.0f / 1280},
                      // halfway: the geometric mean of both ratios
                      ScalerCase{1440, 1280, 0.5f, std::sqrt(2.0f)},
                      // out-of-range matches count as the nearest end; no screen yet: 1
                      ScalerCase{1080, 2340, 3, 2340.0f / 1280}, ScalerCase{0, 1280, 1, 1}));

TEST_F(UiTest, CanvasUnitsAreScreenPixelsOverTheScale) {
    Canvas* canvas = MakeCanvas("canvas");  // matches height
    SceneObject* corner = MakeBox("corner", &canvas->Object(), {10, 20}, {100, 50});
    ui::LayoutAll({1080, 2340});
    float s = 2340.0f / 1280;
    EXPECT_NEAR(canvas->ScaleFactor(), s, 1e-4f);
    // The matched side keeps its reference length in canvas units whatever the screen: 2340 pixels
    // over a scale of 1.828 is 1280 again.
    EXPECT_NEAR(canvas->Size().y, 1280, 1e-3f);
    ExpectRect(RectOf(*corner)->ScreenRect(), {10 * s, 20 * s, 100 * s, 50 * s});
}

TEST_F(UiTest, StretchedAnchorsWithOffsetsInsetFromTheParent) {
    Canvas* canvas = MakeCanvas("canvas");
    SceneObject* panel = CreateObject("panel", &canvas->Object());
    auto* rt = panel->AddComponent<RectTransform>();
    rt->SetAnchorMin({0.1f, 0.25f});
    rt->SetAnchorMax({0.9f, 0.75f});
    rt->SetOffsetMin({20, 30});
    rt->SetOffsetMax({-40, -10});
    // A child stretched over the bottom half of the panel, pivot top-right.
    SceneObject* bar = CreateObject("bar", panel);
    auto* barRt = bar->AddComponent<RectTransform>();
    barRt->SetAnchorMin({0, 0});
    barRt->SetAnchorMax({1, 0.5f});
    barRt->SetPivot({1, 1});
    // With stretched anchors the size delta is added to the anchor area, so zero means exactly
    // that area and the corner pivot must not shift it.
    barRt->SetSizeDelta({0, 0});
    ui::LayoutAll({720, 1280});
    // Anchor area x 72..648, y (up) 320..960; the offsets make 92..608, 350..950.
    ExpectRect(rt->CanvasRect(), {92, 350, 516, 600});
    // The flip from y up to y down: the top edge at 950 in the canvas is 330 pixels below the top
    // of the screen.
    ExpectRect(rt->ScreenRect(), {92, 1280 - 950, 516, 600});
    // The lower half of the panel's 600 units, starting from the same bottom edge at 350.
    ExpectRect(barRt->CanvasRect(), {92, 350, 516, 300});
}

// Position and size are both tied to the corners through the pivot, so moving one corner has to
// adjust both or the other corner drifts. The off-centre pivot makes a wrong share show up in
// either axis. With x at 12, width 200 and pivot 0.25 the right edge is at 162; a left edge moved
// to -30 must leave it there, with a width of 192. No canvas or layout is needed for this.
TEST_F(UiTest, OffsetSettersMoveOneCornerOnly) {
    auto* rt = CreateObject("r")->AddComponent<RectTransform>();
    rt->SetPivot({0.25f, 0.75f});
    rt->SetAnchoredPosition({12, -7});
    rt->SetSizeDelta({200, 80});
    glm::vec2 max = rt->OffsetMax();
    rt->SetOffsetMin({-30, 5});
    EXPECT_EQ(rt->OffsetMin(), glm::vec2(-30, 5));
    EXPECT_EQ(rt->OffsetMax(), max);
    glm::vec2 min = rt->OffsetMin();
    rt->SetOffsetMax({64, 90});
    EXPECT_EQ(rt->OffsetMax(), glm::vec2(64, 90));
    EXPECT_EQ(rt->OffsetMin(), min);
}

TEST_F(UiTest, ZeroOffsetsCoverTheAnchorAreaExactly) {
    Canvas* canvas = MakeCanvas("canvas");
    auto* rt = CreateObject("bg", &canvas->Object())->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    // Uneven offsets go in first, so that the zeros below have to undo a real size and position
    // and not just confirm the starting values.
    rt->SetOffsetMin({15, 40});
    rt->SetOffsetMax({-15, -60});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    ui::LayoutAll({720, 1280});
    ExpectRect(rt->ScreenRect(), {0, 0, 720, 1280});
}

TEST_F(UiTest, TransformMovesAndScalesTheRectAboutItsPivot) {
    Canvas* canvas = MakeCanvas("canvas");
    SceneObject* box = CreateObject("box", &canvas->Object());
    auto* rt = box->AddComponent<RectTransform>();
    rt->SetAnchoredRect({0.5f, 0.5f}, {0, 0}, {100, 40});  // centred, pivot in the middle
    auto* childRt = CreateObject("child", box)->AddComponent<RectTransform>();
    // The child has no shift or scale of its own, so matching its parent's rect shows that both
    // are passed down.
    childRt->Stretch();
    box->transform.SetLocalPosition({30, -20, 0});
    box->transform.SetLocalScale({2, 0.5f, 1});
    ui::LayoutAll({720, 1280});
    // Centre (360, 640) moved by (30, -20), size (200, 20); the child follows.
    ExpectRect(rt->CanvasRect(), {290, 610, 200, 20});
    ExpectRect(childRt->CanvasRect(), {290, 610, 200, 20});
}

TEST_F(UiTest, GridPlacesActiveChildrenInRows) {
    Canvas* canvas = MakeCanvas("canvas");
    SceneObject* gridObj = MakeBox("grid", &canvas->Object(), {20, 100}, {500, 600});
    auto* grid = gridObj->AddComponent<GridLayout>();
    grid->cellSize = {100, 120};
    grid->spacing = {10, 20};
    grid->padding = {5, 8};
    grid->columns = 3;
    std::vector<SceneObject*> items;
    // The 1 by 1 size given here is replaced by the grid's cell size.
    for (int i = 0; i < 5; ++i) items.push_back(MakeBox(std::to_string(i), gridObj, {0, 0}, {1, 1}));
    items[1]->SetActive(false);  // hidden items take no cell
    ui::LayoutAll({720, 1280});
    auto at = [&](int i) { return RectOf(*items[i])->ScreenRect(); };
    // The grid's corner at (20, 100) plus the padding gives (25, 108). Each further column adds
    // 100 + 10 and each row 120 + 20. Item 1 is hidden, so item 2 takes the second cell at 135,
    // item 3 the third at 245, and item 4 opens the second row at 248.
    ExpectRect(at(0), {25, 108, 100, 120});
    ExpectRect(at(2), {135, 108, 100, 120});
    ExpectRect(at(3), {245, 108, 100, 120});
    ExpectRect(at(4), {25, 248, 100, 120});
}

TEST_F(UiTest, GridCentredBlockSitsInTheMiddle) {
    Canvas* canvas = MakeCanvas("canvas");
    SceneObject* gridObj = MakeBox("grid", &canvas->Object(), {0, 0}, {400, 400});
    auto* grid = gridObj->AddComponent<GridLayout>();
    grid->cellSize = {100, 100};
    grid->columns = 4;
    grid->childAlignment = Alignment::MiddleCenter;
    SceneObject* a = MakeBox("a", gridObj, {0, 0}, {1, 1});
    SceneObject* b = MakeBox("b", gridObj, {0, 0}, {1, 1});
    ui::LayoutAll({720, 1280});
    // Only the filled cells count towards the block: two of them make 200 by 100, not the 400 that
    // four columns would take. Centred in 400 by 400 that leaves 100 on the left and 150 above.
    ExpectRect(RectOf(*a)->ScreenRect(), {100, 150, 100, 100});
    ExpectRect(RectOf(*b)->ScreenRect(), {200, 150, 100, 100});
}

// A layout is kept until something it read changes; each kind of change
// must show in the rects at the next layout, children included.
struct ChangeCase {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* what;
    // A plain function pointer, so the lambdas below can't capture anything; all they need comes
    // in through the two objects.
    void (*change)(SceneObject& box, SceneObject& inner);
    Rect innerAfter;  // screen pixels at 720x1280
};

// UiTest already brings in the gtest Test base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class LaterChange : public UiTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(LaterChange, ShowsAtTheNextLayout) {
    Canvas* canvas = MakeCanvas("canvas");
    SceneObject* box = MakeBox("box", &canvas->Object(), {100, 200}, {300, 100});
    SceneObject* inner = MakeBox("inner", box, {10, 10}, {50, 20});
    ui::LayoutAll({720, 1280});
    ExpectRect(RectOf(*inner)->ScreenRect(), {110, 210, 50, 20});
    ui::LayoutAll({720, 1280});  // nothing changed: all is kept as it stands
    GetParam().change(*box, *inner);
    ui::LayoutAll({720, 1280});
    ExpectRect(RectOf(*inner)->ScreenRect(), GetParam().innerAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LaterChange,
    ::testing::Values(
        ChangeCase{"ParentMoved",
                   [](SceneObject& box, SceneObject&) {
                       // Inner starts at (110, 210) on screen; 5 to the right and 7 down makes
                       // (115, 217).
                       RectOf(box)->SetAnchoredPosition(RectOf(box)->AnchoredPosition() + glm::vec2(5, -7));
                   },
                   {115, 217, 50, 20}},
        ChangeCase{"ParentShifted", [](SceneObject& box, SceneObject&) { box.transform.SetLocalPosition({-20, 0, 0}); },
                   {90, 210, 50, 20}},
        ChangeCase{"ChildResized", [](SceneObject&, SceneObject& inner) { RectOf(inner)->SetSizeDelta({60, 30}); },
                   {110, 210, 60, 30}},
        ChangeCase{"ChildShifted", [](SceneObject&, SceneObject& inner) { inner.transform.SetLocalPosition({-20, 0, 0}); },
                   {90, 210, 50, 20}},
        ChangeCase{"ScalerRetuned",
                   [](SceneObject& box, SceneObject&) {
                       // Halving the reference doubles the scale, so position and size both
                       // double: (110, 210) becomes (220, 420). The field is written directly,
                       // with no setter to announce it, so the layout has to notice the new value
                       // itself.
                       box.Parent()->GetComponent<CanvasScaler>()->referenceResolution = {360, 640};
                   },
                   {220, 420, 100, 40}},
        ChangeCase{"ParentMovedWhileHidden",
                   [](SceneObject& box, SceneObject&) {
                       // The box stays hidden through the next layout, yet inner is expected 100
                       // lower: rects under a hidden object are still kept up to date.
                       box.SetActive(false);
                       RectOf(box)->SetAnchoredPosition(RectOf(box)->AnchoredPosition() + glm::vec2(0, -100));
                   },
                   {110, 310, 50, 20}},
        ChangeCase{"ParentMovedWhileHiddenThenShown",
                   [](SceneObject& box, SceneObject&) {
                       box.SetActive(false);
                       // A layout runs between each step, so the move is made and laid out
                       // entirely while the box is hidden, and showing it again must not bring
                       // back the old place.
                       ui::LayoutAll({720, 1280});
                       RectOf(box)->SetAnchoredPosition(RectOf(box)->AnchoredPosition() + glm::vec2(0, -100));
                       ui::LayoutAll({720, 1280});
                       box.SetActive(true);
                   },
                   {110, 310, 50, 20}},
        ChangeCase{"MovedUnderAnotherParent",
                   [](SceneObject& box, SceneObject& inner) {
                       // The offset of (10, 10) is kept but now counts from the canvas, no longer
                       // from the box at (100, 200).
                       inner.SetParent(box.Parent(), false);
                   },
                   {10, 10, 50, 20}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.what; });

// A canvas's rects stand in layout order, each subtree in one run: one
// that stood still is passed over, and a move below a later one still shows.
TEST_F(UiTest, AMoveBelowALaterRectShowsPastOnesThatStoodStill) {
    Canvas* canvas = MakeCanvas("canvas");
    SceneObject* first = MakeBox("first", &canvas->Object(), {0, 0}, {100, 100});
    SceneObject* firstInner = MakeBox("firstInner", first, {10, 10}, {20, 20});
    SceneObject* second = MakeBox("second", &canvas->Object(), {200, 0}, {100, 100});
    SceneObject* secondInner = MakeBox("secondInner", second, {10, 10}, {20, 20});
    ui::LayoutAll({720, 1280});
    // The second run has nothing to do, so the move below starts from a layout in which every rect
    // stood still.
    ui::LayoutAll({720, 1280});
    secondInner->transform.SetLocalPosition({5, 0, 0});
    ui::LayoutAll({720, 1280});
    // 200 from second, 10 from its own place and 5 from the shift.
    ExpectRect(RectOf(*secondInner)->ScreenRect(), {215, 10, 20, 20});
    ExpectRect(RectOf(*firstInner)->ScreenRect(), {10, 10, 20, 20});
}

// Moved in from another canvas, a rect is laid out where it now sits, as one
// made there would be.
TEST_F(UiTest, ARectMovedInFromAnotherCanvasIsLaidOutWhereItNowSits) {
    Canvas* from = MakeCanvas("from");
    Canvas* to = MakeCanvas("to");
    SceneObject* moved = MakeBox("moved", &from->Object(), {10, 10}, {50, 20});
    SceneObject* target = MakeBox("target", &to->Object(), {200, 300}, {100, 100});
    // Has the same place and size under target as moved will have, and serves as the reference for
    // it.
    SceneObject* madeThere = MakeBox("madeThere", target, {10, 10}, {50, 20});
    ui::LayoutAll({720, 1280});
    moved->SetParent(target, false);
    ui::LayoutAll({720, 1280});
    const Rect want = RectOf(*madeThere)->ScreenRect();
    const Rect got = RectOf(*moved)->ScreenRect();
    // Compared exactly, not within a tolerance: both rects have the same inputs and should come
    // out the same to the last bit.
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
}

TEST_F(UiTest, GridPlacesAgainACellMovedBehindItsBack) {
    Canvas* canvas = MakeCanvas("canvas");
    SceneObject* gridObj = MakeBox("grid", &canvas->Object(), {0, 0}, {400, 400});
    auto* grid = gridObj->AddComponent<GridLayout>();
    grid->cellSize = {100, 100};
    grid->columns = 2;
    SceneObject* a = MakeBox("a", gridObj, {0, 0}, {1, 1});
    SceneObject* b = MakeBox("b", gridObj, {0, 0}, {1, 1});
    ui::LayoutAll({720, 1280});
    // The grid decides where its cells go, so a position set by hand lasts only until the next
    // layout, which puts b back in the second column.
    RectOf(*b)->SetAnchoredPosition({300, -300});
    ui::LayoutAll({720, 1280});
    ExpectRect(RectOf(*b)->ScreenRect(), {100, 0, 100, 100});
    // With one column, b drops to the second row while a stays where it is.
    grid->columns = 1;
    ui::LayoutAll({720, 1280});
    ExpectRect(RectOf(*a)->ScreenRect(), {0, 0, 100, 100});
    ExpectRect(RectOf(*b)->ScreenRect(), {0, 100, 100, 100});
}

TEST_F(UiTest, AScalerAddedLaterScalesTheCanvas) {
    SceneObject* obj = CreateObject("bare");
    // Built by hand because canvases from MakeCanvas come with a scaler. Without one, a canvas
    // unit is one pixel.
    obj->AddComponent<Canvas>();
    SceneObject* box = MakeBox("box", obj, {10, 10}, {50, 20});
    ui::LayoutAll({720, 1280});
    ExpectRect(RectOf(*box)->ScreenRect(), {10, 10, 50, 20});
    auto* scaler = obj->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {360, 640};
    // Height is matched: 1280 over 640 gives a scale of 2, which doubles every number of the box.
    scaler->matchWidthOrHeight = 1;
    ui::LayoutAll({720, 1280});
    ExpectRect(RectOf(*box)->ScreenRect(), {20, 20, 100, 40});
}

// Also when the side the scaler matches stays as it was, so the scale does too.
TEST_F(UiTest, ANewScreenSizeLaysOutAgain) {
    struct Case {
        const char* what;
        float match;
        glm::vec2 screen;
    };
    const Case cases[] = {
        {"both sides, height matched", 1, {1080, 1920}},
        {"only wider, height matched", 1, {1080, 1280}},
        {"only taller, height matched", 1, {720, 2340}},
        {"only wider, width matched", 0, {1080, 1280}},
        {"only taller, width matched", 0, {720, 2340}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case makes its own canvas, so none starts from rects kept by the one before.
        Canvas* canvas = MakeCanvas(c.what);
        canvas->Object().GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        auto* rt = CreateObject("bg", &canvas->Object())->AddComponent<RectTransform>();
        rt->Stretch();
        ui::LayoutAll({720, 1280});
        ExpectRect(rt->ScreenRect(), {0, 0, 720, 1280});
        ui::LayoutAll(c.screen);
        // On 1080x1280 with the height matched the scale stays 1, yet the canvas widens from 720
        // to 1080 units. A layout redone only when the scale changes would leave this rect 720
        // wide.
        ExpectRect(rt->ScreenRect(), {0, 0, c.screen.x, c.screen.y});
        Destroy(&canvas->Object());
    }
}

}  // namespace
}  // namespace kel::testing
