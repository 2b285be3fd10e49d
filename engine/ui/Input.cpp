/*
 * Turns injected pointer, key and back state into one steady view per frame. Setters only write to
 * the shared state; the first pointer, axis or back query of a frame runs Latch, which shifts
 * current to previous and derives the delta, and later queries reuse that result. GetKey and
 * GetInjected bypass the latch and show the injected state as it is now.
 */
#include "engine/ui/Input.h"

#include <algorithm>
#include <utility>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/FrameStamp.h"

namespace kel::Input {

namespace {

struct Pointer {
    glm::vec2 position{0, 0};
    bool down = false;
};

struct State {
    Pointer injected;
    bool keys[2] = {false, false};
    int backPresses = 0;  // not seen by a frame yet
    bool back = false;    // this frame's
    // Latched for the frame `stamp`.
    FrameStamp stamp;
    Pointer previous, current;
    glm::vec2 delta{0, 0};
    // The key-driven pointer.
    bool keyPointer = false;
    glm::vec2 keyPosition{0, 0};
};

State g;

bool Held(Key k) { return g.keys[static_cast<int>(k)]; }

// The pointer this frame: the injected one, or the key-driven one while an
// arrow key is held and the real pointer is up.
Pointer Effective() {
    bool keyHeld = Held(Key::Left) || Held(Key::Right);
    if (keyHeld && !g.injected.down) {
        glm::vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        // The first key frame only presses at the origin; sliding starts on the next, so the press
        // lands exactly there.
        if (!g.keyPointer) {
            g.keyPointer = true;
            g.keyPosition = keyDragOrigin * screen;
        } else {
            // Both keys together cancel to 0: the pointer stays pressed but still.
            float direction = (Held(Key::Right) ? 1.0f : 0.0f) - (Held(Key::Left) ? 1.0f : 0.0f);
            g.keyPosition.x += direction * keyDragSpeed * screen.x * Time::UnscaledDeltaTime();
        }
        return {g.keyPosition, true};
    }
    // Lasts one frame, so a real press arriving during a key drag is seen one frame later.
    if (g.keyPointer) {  // released where the key-driven pointer was
        g.keyPointer = false;
        return {g.keyPosition, false};
    }
    return g.injected;
}

void Latch() {
    FrameStamp now = FrameStamp::Now();
    // Effective moves the key pointer, so running it twice in a frame would slide it twice.
    if (g.stamp == now) return;
    g.stamp = now;
    g.previous = g.current;
    g.current = Effective();
    g.delta = g.previous.down && g.current.down ? g.current.position - g.previous.position : glm::vec2(0);
    g.back = g.backPresses > 0;
    if (g.back) --g.backPresses;
}

}  // namespace

void SetPointer(glm::vec2 screenPos, bool down) { g.injected = {screenPos, down}; }
void SetKey(Key key, bool down) { g.keys[static_cast<int>(key)] = down; }
void PressBack() { ++g.backPresses; }
int TakeBackPresses() { return std::exchange(g.backPresses, 0); }
bool BackPressedThisFrame() {
    Latch();
    return g.back;
}
void Reset() { g = State{}; }
Injected GetInjected() { return {g.injected.position, g.injected.down, Held(Key::Left), Held(Key::Right)}; }

glm::vec2 PointerPosition() {
    Latch();
    return g.current.position;
}
bool PointerDown() {
    Latch();
    return g.current.down;
}
bool PointerPressedThisFrame() {
    Latch();
    return g.current.down && !g.previous.down;
}
bool PointerReleasedThisFrame() {
    Latch();
    return !g.current.down && g.previous.down;
}
glm::vec2 PointerDelta() {
    Latch();
    return g.delta;
}
bool GetKey(Key key) { return Held(key); }

// With the defaults, a screen 1440 pixels wide gives 0.1 * 720 / 1440 = 0.05; the floor of 1
// avoids dividing by zero.
float AxisPerPixel() { return sensitivity * axisReferenceWidth / static_cast<float>(std::max(Screen::Width(), 1)); }

float GetAxis(std::string_view name) {
    if (name == "Mouse X") return PointerDelta().x * AxisPerPixel();
    // Screen y grows downward, hence the minus.
    if (name == "Mouse Y") return -PointerDelta().y * AxisPerPixel();
    return 0;
}

}  // namespace kel::Input
