#pragma once
// The input of the current frame, injected by the runner before each frame:
// the headless tests and the autoplay harness call SetPointer / SetKey, the
// windowed runner feeds SDL mouse, touch and keyboard state.
//
// Screen coordinates: pixels, origin at the TOP-LEFT corner, x right, y down
// (as SDL reports them). One pointer (one finger or the left mouse button).
//
// The state is latched once per engine frame, the first time anything reads
// it in that frame (the UI system reads it every frame); what was set before
// the frame is what the whole frame sees. The pointer delta counts only while
// the pointer is held in both this frame and the previous one, so the jump
// to where a finger lands is never movement.
//
// Arrow keys stand in for a sideways drag: while Left or Right is held (and
// the real pointer is up) a virtual pointer is pressed at keyDragOrigin and
// slides keyDragSpeed screen widths per second, left or right; releasing the
// keys releases it. The UI system treats it exactly like a real pointer, so
// drag events and the "Mouse X" axis come out the same as for a finger drag.
#include <string_view>

#include <glm/glm.hpp>

namespace kel {

enum class Key { Left, Right };

namespace Input {

// Injected state.
void SetPointer(glm::vec2 screenPos, bool down);
void SetKey(Key key, bool down);
// Back was pressed (a phone's Back, Escape on a desktop). Each press is seen
// by one frame: two in one frame are seen by two frames in turn.
void PressBack();
// Takes away the presses no frame has seen yet and says how many: a recorder
// writes them down (and presses them again), a replayer drops the live ones.
int TakeBackPresses();
// Forgets all state (a fresh engine or test).
void Reset();

// What was injected for the coming frame, read without latching it: a
// recorder reads it between frames, as the runner and the harness left it.
struct Injected {
    glm::vec2 position{0, 0};
    bool down = false;
    bool left = false, right = false;
};
Injected GetInjected();

// The pointer as this frame sees it (real or key-driven).
glm::vec2 PointerPosition();
bool PointerDown();
bool PointerPressedThisFrame();   // down now, up in the previous frame
bool PointerReleasedThisFrame();  // up now, down in the previous frame
glm::vec2 PointerDelta();         // pixels moved since the previous frame while held
bool GetKey(Key key);
bool BackPressedThisFrame();

// "Mouse X": horizontal pointer movement of this frame in pixels times
// AxisPerPixel() (positive to the right); "Mouse Y": vertical, positive UP.
// Any other name reads 0.
float GetAxis(std::string_view name);

// Axis units per pixel of a screen `axisReferenceWidth` pixels wide; other
// screens scale it by their width, so a swipe across the whole width reads
// the same on every phone and window. 0.1 on 720: a full-width swipe is 72
// units, one turn of the tower at 5 degrees per unit.
inline float sensitivity = 0.1f;
inline float axisReferenceWidth = 720;
// Axis units per pixel of the current screen.
float AxisPerPixel();
// Where the key-driven pointer presses, as a fraction of the screen size
// (0, 0 = top-left), and how fast it slides.
inline glm::vec2 keyDragOrigin{0.5f, 0.5f};
inline float keyDragSpeed = 0.5f;  // screen widths per second of unscaled time

}  // namespace Input
}  // namespace kel
