// SDL events through the windowed runner into Input and the UI's pointer events.
#include <SDL.h>

#include "engine/ui/Input.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiSystem.h"
#include "shared/DrawScene.h"
#include "tests/window/WindowFixture.h"

namespace kel::testing {
namespace {

// Counts what the UI system delivers to it.
class DragProbe : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                  public IPointerClickHandler {
public:
    int begins = 0, drags = 0, ends = 0, clicks = 0;
    float movedX = 0;
    void OnBeginDrag(const PointerEventData&) override { ++begins; }
    void OnDrag(const PointerEventData& e) override {
        ++drags;
        movedX += e.delta.x;
    }
    void OnEndDrag(const PointerEventData&) override { ++ends; }
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

// The tests' own mouse. Window tests share one X server with the e2e tests,
// whose synthetic pointer clicks and moves over every window, and a window
// mapped under that pointer hears it enter late on a loaded machine: only
// this mouse (and touch) may reach the pump while a test runs.
constexpr Uint32 kTestMouse = 5;

int OnlyTheTestMouse(void*, SDL_Event* e) {
    auto ours = [](Uint32 which) { return which == kTestMouse || which == SDL_TOUCH_MOUSEID; };
    switch (e->type) {
        case SDL_MOUSEMOTION: return ours(e->motion.which);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return ours(e->button.which);
        case SDL_MOUSEWHEEL: return ours(e->wheel.which);
        default: return 1;
    }
}

void PushMouseButton(bool down, glm::vec2 at, Uint32 which = kTestMouse) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.which = which;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    SDL_PushEvent(&e);
}

void PushMouseMotion(glm::vec2 at, bool held) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = kTestMouse;
    e.motion.x = static_cast<int>(at.x);
    e.motion.y = static_cast<int>(at.y);
    e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void PushFinger(Uint32 type, SDL_FingerID id, glm::vec2 normalized) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = normalized.x;
    e.tfinger.y = normalized.y;
    SDL_PushEvent(&e);
}

class InputTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        InstallUi(*engine);
        Canvas* canvas = MakeCanvas("Canvas");
        SceneObject* pad = MakeRect(*canvas, "DragPad", {0, 0}, {720, 1280});
        pad->AddComponent<Image>();
        probe = pad->AddComponent<DragProbe>();
        SDL_SetEventFilter(OnlyTheTestMouse, nullptr);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_SetEventFilter(nullptr, nullptr); }
    // Window coordinates of a fraction of the window.
    glm::vec2 Point(float fx, float fy) const { return glm::vec2(window->WindowSize()) * glm::vec2(fx, fy); }

    DragProbe* probe = nullptr;
};

TEST_F(InputTest, MousePressMoveReleaseIsThePointerAndASidewaysDrag) {
    window->Step();
    PushMouseButton(true, Point(0.5f, 0.5f));
    window->Step();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerPressedThisFrame());
    EXPECT_NEAR(Input::PointerPosition().x, At(0.5f, 0.5f).x, 1.5f);

    PushMouseMotion(Point(0.6f, 0.5f), true);
    window->Step();
    EXPECT_EQ(probe->begins, 1);
    EXPECT_GT(Input::GetAxis("Mouse X"), 0);
    PushMouseMotion(Point(0.7f, 0.5f), true);
    window->Step();
    PushMouseButton(false, Point(0.7f, 0.5f));
    window->Step();
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_EQ(probe->ends, 1);
    EXPECT_GE(probe->drags, 2);
    EXPECT_NEAR(probe->movedX, At(0.7f, 0).x - At(0.5f, 0).x, 2.0f);
    EXPECT_EQ(probe->clicks, 0);
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameStillClick) {
    window->Step();
    PushMouseButton(true, Point(0.3f, 0.3f));
    PushMouseButton(false, Point(0.3f, 0.3f));
    window->Step();
    EXPECT_TRUE(Input::PointerDown());  // the release waits for the next frame
    window->Step();
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_EQ(probe->clicks, 1);
}

TEST_F(InputTest, ArrowKeysDragLikeAFinger) {
    window->Step();
    PushKey(SDLK_RIGHT, true);
    // The key-driven pointer slides with real time: give it frames of at
    // least 10 ms until it has gone past the drag threshold.
    for (int i = 0; i < 200 && probe->begins == 0; ++i) {
        SDL_Delay(10);
        window->Step();
    }
    window->Step();
    EXPECT_TRUE(Input::GetKey(Key::Right));
    EXPECT_EQ(probe->begins, 1);
    EXPECT_GT(probe->movedX, 0);
    PushKey(SDLK_RIGHT, false);
    window->Step();
    window->Step();
    EXPECT_EQ(probe->ends, 1);
    EXPECT_FALSE(Input::PointerDown());
}

TEST_F(InputTest, FirstFingerIsThePointerAndTouchMadeMouseEventsAreSkipped) {
    window->Step();
    PushFinger(SDL_FINGERDOWN, 7, {0.25f, 0.75f});
    PushMouseButton(true, Point(0.9f, 0.1f), SDL_TOUCH_MOUSEID);  // SDL's copy of the touch
    PushFinger(SDL_FINGERDOWN, 8, {0.9f, 0.9f});                  // a second finger: ignored
    window->Step();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_NEAR(Input::PointerPosition().x, At(0.25f, 0).x, 1.0f);
    EXPECT_NEAR(Input::PointerPosition().y, At(0, 0.75f).y, 1.0f);
    PushFinger(SDL_FINGERUP, 8, {0.9f, 0.9f});
    window->Step();
    EXPECT_TRUE(Input::PointerDown());
    PushFinger(SDL_FINGERUP, 7, {0.25f, 0.75f});
    window->Step();
    EXPECT_FALSE(Input::PointerDown());
}

// Escape and a phone's Back are a press of Back, seen by one frame each (a
// key's repeats are no new press); what it does is the game's choice. The
// window ends when the game asks it to.
TEST_F(InputTest, EscapeAndBackAreAPressOfBackAndTheGameDecides) {
    EXPECT_TRUE(window->Step());
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        SCOPED_TRACE(key);
        PushKey(key, true);
        SDL_Event repeat{};
        repeat.type = SDL_KEYDOWN;
        repeat.key.repeat = 1;
        repeat.key.keysym.sym = key;
        SDL_PushEvent(&repeat);
        PushKey(key, false);
        bool seen = false;
        for (int i = 0; i < 2 && !seen; ++i) {  // SDL hands out a pushed event by the next step
            EXPECT_TRUE(window->Step()) << "Back alone quits nothing";
            seen = Input::BackPressedThisFrame();
        }
        EXPECT_TRUE(seen);
        window->Step();
        EXPECT_FALSE(Input::BackPressedThisFrame()) << "the repeat is no second press";
    }
    engine->RequestQuit();
    EXPECT_FALSE(window->Step());
    EXPECT_TRUE(window->QuitRequested());
}

TEST_F(InputTest, QuitEventEndsRun) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(window->Run(100), 1);
}

}  // namespace
}  // namespace kel::testing
