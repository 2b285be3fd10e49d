// Pointer input injected frame by frame, as the runners do, and the events
// the UI system makes of it.
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace kel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RaycastTest : public UiTest {
protected:
    std::string HitAt(glm::vec2 p) {
        SceneObject* hit = engine->GetSystem<UiSystem>()->Raycast(p);
        return hit ? hit->name : "-";
    }
};

TEST_F(RaycastTest, TopMostTargetWins) {
    Canvas* back = MakeCanvas("back", 5);
    Canvas* front = MakeCanvas("front", 0);
    MakeBox("high", &back->Object(), {0, 0}, {100, 100});  // higher sorting order: on top
    SceneObject* lowPanel = MakeBox("lowPanel", &front->Object(), {0, 0}, {400, 400});
    MakeBox("child", lowPanel, {200, 200}, {100, 100});          // children over parents
    MakeBox("earlier", &front->Object(), {300, 0}, {100, 100});
    MakeBox("later", &front->Object(), {350, 0}, {100, 100});    // later siblings over earlier
    SceneObject* hidden = MakeBox("hidden", &front->Object(), {0, 500}, {100, 100});
    hidden->SetActive(false);
    SceneObject* label = CreateObject("label", &front->Object());
    label->AddComponent<RectTransform>()->SetAnchoredRect({0, 1}, {250, -650}, {100, 100});
    label->AddComponent<Text>()->raycastTarget = false;

    EXPECT_EQ(HitAt({50, 50}), "high");
    EXPECT_EQ(HitAt({250, 250}), "child");
    EXPECT_EQ(HitAt({150, 250}), "lowPanel");
    EXPECT_EQ(HitAt({320, 50}), "earlier");  // made after the panel: on top of it
    EXPECT_EQ(HitAt({370, 50}), "later");
    EXPECT_EQ(HitAt({50, 550}), "-");         // inactive objects catch nothing
    EXPECT_EQ(HitAt({250, 650}), "-");        // nor graphics without raycastTarget
    EXPECT_EQ(HitAt({700, 1200}), "-");
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheSameButtonWithoutDrag) {
    Canvas* canvas = MakeCanvas("canvas");
    SceneObject* playObj = MakeBox("play", &canvas->Object(), {100, 100}, {200, 100});
    SceneObject* shopObj = MakeBox("shop", &canvas->Object(), {100, 300}, {200, 100});
    auto* play = playObj->AddComponent<Button>();
    auto* shop = shopObj->AddComponent<Button>();
    std::vector<std::string> clicks;
    play->onClick.Add(nullptr, [&] { clicks.push_back("play"); });
    shop->onClick.Add(nullptr, [&] { clicks.push_back("shop"); });

    struct Gesture {
        const char* what;
        std::vector<std::pair<glm::vec2, bool>> frames;
        std::vector<std::string> clicks;
    };
    const std::vector<Gesture> gestures = {
        {"tap", {{{150, 150}, true}, {{150, 150}, false}}, {"play"}},
        {"jitter below the threshold", {{{150, 150}, true}, {{156, 152}, true}, {{156, 152}, false}}, {"play"}},
        // a button has no drag handler, so sliding on it is no drag
        {"slide on the button", {{{150, 150}, true}, {{180, 150}, true}, {{180, 150}, false}}, {"play"}},
        {"press here, release there", {{{150, 150}, true}, {{150, 350}, true}, {{150, 350}, false}}, {}},
        {"press outside, release on it", {{{600, 900}, true}, {{150, 350}, true}, {{150, 350}, false}}, {}},
        {"held down", {{{150, 350}, true}, {{150, 350}, true}, {{150, 350}, true}}, {}},
    };
    for (const Gesture& g : gestures) {
        clicks.clear();
        for (auto [p, down] : g.frames) Frame(p, down);
        Frame({0, 0}, false);
        EXPECT_EQ(clicks, g.clicks) << g.what;
    }

    play->interactable = false;
    clicks.clear();
    Frame({150, 150}, true);
    Frame({150, 150}, false);
    EXPECT_THAT(clicks, IsEmpty());
}

// Shows its object's hidden child in the next Update, as a download finished
// in the middle of a frame shows a panel.
class ShowInUpdate : public Behaviour {
public:
    SceneObject* panel = nullptr;
    void Update() override {
        if (panel) panel->SetActive(true);
        panel = nullptr;
    }
};

// A panel that comes up during a frame was not on screen when the finger went
// down: that press goes to what the player saw there (here a drag of the
// surface under it), and the next press reaches the panel. Shown between two
// frames, it is on screen for the next. Shown during a frame once more, after
// it was on screen before, it is again not on screen for that frame's press.
TEST_F(UiTest, APanelTakesNoPressInTheFrameItComesUp) {
    Canvas* canvas = MakeCanvas("canvas");
    SceneObject* surface = MakeBox("surface", &canvas->Object(), {0, 0}, {720, 1280});
    surface->AddComponent<PointerJournal>(events);
    SceneObject* panel = MakeBox("panel", &canvas->Object(), {100, 100}, {400, 400});
    panel->AddComponent<PointerJournal>(events);
    panel->SetActive(false);
    auto* shower = CreateObject("shower")->AddComponent<ShowInUpdate>();
    Frame({0, 0}, false);

    int round = 0;
    for (bool duringTheFrame : {true, false, true}) {
        SCOPED_TRACE(duringTheFrame ? (++round == 1 ? "shown during the frame" : "shown during a frame again")
                                    : "shown between frames");
        events.clear();
        if (duringTheFrame)
            shower->panel = panel;
        else
            panel->SetActive(true);
        Frame({300, 300}, true);
        Frame({340, 300}, true);
        Frame({340, 300}, false);
        EXPECT_TRUE(panel->ActiveSelf());
        const std::string target = duringTheFrame ? "surface" : "panel";
        EXPECT_THAT(events, ElementsAre(target + ":Begin 340,300 d40", target + ":Drag 340,300 d40",
                                        target + ":End 340,300 d0"));

        events.clear();
        Frame({300, 300}, true);
        Frame({300, 300}, false);
        EXPECT_THAT(events, ElementsAre("panel:Click 300,300 d0")) << "on screen from the next frame";
        panel->SetActive(false);
        Frame({0, 0}, false);
    }
}

TEST_F(UiTest, DragOverASurfaceIsNotAClick) {
    Canvas* canvas = MakeCanvas("canvas");
    SceneObject* surface = MakeBox("surface", &canvas->Object(), {0, 0}, {720, 1280});
    surface->AddComponent<PointerJournal>(events);
    Frame({300, 600}, true);
    Frame({340, 600}, true);
    Frame({340, 600}, false);
    EXPECT_THAT(events, ElementsAre("surface:Begin 340,600 d40", "surface:Drag 340,600 d40", "surface:End 340,600 d0"));
    events.clear();
    Frame({300, 600}, true);
    Frame({300, 600}, false);
    EXPECT_THAT(events, ElementsAre("surface:Click 300,600 d0"));
}

class DragTest : public UiTest {
protected:
    DragTest() {
        Canvas* canvas = MakeCanvas("canvas");
        // The drag surface covers the screen; a picture on it (no handler of
        // its own) passes drags on to the surface.
        surface = MakeBox("surface", &canvas->Object(), {0, 0}, {720, 1280});
        journal = surface->AddComponent<PointerJournal>(events);
        MakeBox("picture", surface, {100, 400}, {300, 300});
    }
    SceneObject* surface;
    PointerJournal* journal;
};

TEST_F(DragTest, BeginMoveEndFromInjectedFrames) {
    Frame({200, 500}, true);   // press on the picture
    Frame({206, 500}, true);   // 6 px: still below the threshold
    Frame({215, 500}, true);   // 15 px from the press: the drag begins
    Frame({215, 500}, true);   // no movement: no event
    Frame({260, 510}, true);
    Frame({240, 510}, true);
    Frame({240, 510}, false);
    Frame({240, 510}, false);  // nothing after the end
    EXPECT_THAT(events, ElementsAre("surface:Begin 215,500 d9", "surface:Drag 215,500 d9", "surface:Drag 260,510 d45",
                                    "surface:Drag 240,510 d-20", "surface:End 240,510 d0"));
}

TEST_F(DragTest, MouseXIsThisFramesMovementTimesSensitivity) {
    float saved = Input::sensitivity;
    Input::sensitivity = 0.25f;
    Frame({200, 500}, true);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);  // landing is no movement
    Frame({240, 500}, true);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10);
    Frame({240, 480}, true);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 5);  // up is positive
    Frame({200, 480}, true);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), -10);
    Frame({100, 480}, false);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);  // lifting off is no movement
    Frame({500, 480}, true);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
    // As the drag handlers saw it: begin and move of the first step, the
    // vertical step, the step back.
    EXPECT_EQ(journal->axis, (std::vector<float>{10, 10, 0, -10}));
    Input::sensitivity = saved;
}

TEST_F(DragTest, ArrowKeysDragLikeAFinger) {
    // Hold Right for six frames, then Left for four, then let go.
    Input::SetPointer({0, 0}, false);
    for (int i = 0; i < 10; ++i) {
        Input::SetKey(Key::Right, i < 6);
        Input::SetKey(Key::Left, i >= 6);
        runner->Step();
    }
    Input::SetKey(Key::Left, false);
    runner->Step();
    std::vector<std::string> byKeys = events;
    std::vector<float> keyAxis = journal->axis;

    // The same path with the pointer: pressed at the key origin, moving one
    // key step per frame.
    events.clear();
    journal->axis.clear();
    float step = Input::keyDragSpeed * 720 * runner->FrameSeconds();
    glm::vec2 p = Input::keyDragOrigin * glm::vec2(720, 1280);
    Frame(p, true);
    for (int i = 1; i < 10; ++i) {
        p.x += i < 6 ? step : -step;
        Frame(p, true);
    }
    Frame(p, false);

    EXPECT_EQ(byKeys, events);
    EXPECT_EQ(keyAxis, journal->axis);
    ASSERT_FALSE(keyAxis.empty());
    EXPECT_GT(keyAxis.front(), 0);
    EXPECT_LT(keyAxis.back(), 0);
    EXPECT_EQ(events.back().substr(0, 12), "surface:End ");
}

TEST_F(DragTest, ARealPressTakesOverFromTheKeys) {
    Input::SetKey(Key::Right, true);
    for (int i = 0; i < 5; ++i) Frame({0, 0}, false);
    Frame({100, 100}, true);  // the finger lands: the key drag ends first
    EXPECT_EQ(events.back().substr(0, 12), "surface:End ");
    EXPECT_FALSE(Input::PointerDown());
    Frame({100, 100}, true);  // then the finger's own press
    EXPECT_TRUE(Input::PointerPressedThisFrame());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(100, 100));
}

TEST_F(DragTest, HandlerDestroyedMidDragGetsNothingMore) {
    journal->onDrag = [&] { Destroy(surface); };
    Frame({200, 500}, true);
    Frame({240, 500}, true);  // begin + drag: the surface goes at the frame's end
    Frame({280, 500}, true);
    Frame({280, 500}, false);
    EXPECT_EQ(FindObject("surface"), nullptr);
    EXPECT_THAT(events, ElementsAre("surface:Begin 240,500 d40", "surface:Drag 240,500 d40"));
}

TEST_F(DragTest, DeactivatedSurfaceStopsReceiving) {
    Frame({200, 500}, true);
    Frame({240, 500}, true);
    surface->SetActive(false);
    Frame({280, 500}, true);
    Frame({280, 500}, false);
    EXPECT_THAT(events, ElementsAre("surface:Begin 240,500 d40", "surface:Drag 240,500 d40"));
}

class Throwing final : public Behaviour, public IPointerClickHandler {
public:
    void OnPointerClick(const PointerEventData&) override { throw std::runtime_error("broken handler"); }
};

TEST_F(UiTest, FailingHandlerIsLoggedAndTheOthersStillRun) {
    LogCapture log;
    Canvas* canvas = MakeCanvas("canvas");
    SceneObject* box = MakeBox("box", &canvas->Object(), {0, 0}, {100, 100});
    box->AddComponent<Throwing>();
    box->AddComponent<PointerJournal>(events);
    Frame({10, 10}, true);
    Frame({10, 10}, false);
    EXPECT_THAT(events, ElementsAre("box:Click 10,10 d0"));
    EXPECT_TRUE(log.Contains("UI event on 'box' failed: broken handler"));
}

}  // namespace
}  // namespace kel::testing
