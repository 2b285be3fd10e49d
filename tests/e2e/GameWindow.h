#pragma once
// The game's window on an X display, seen and touched from outside as a
// person would: found by the process id its toolkit puts on it
// (_NET_WM_PID), captured pixel for pixel (XGetImage of the window), and
// driven with synthetic mouse input (XTest: the server moves the real
// pointer and presses the real button, so the game gets ordinary X events).
//
// Every pointer step is held for `hold` so the game, reading events once a
// frame, sees each one in its own frame.
#include <chrono>
#include <optional>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

typedef struct _XDisplay Display;

namespace e2e {

class GameWindow {
public:
    // The viewable window of process `pid`, once it has one.
    static std::optional<GameWindow> Find(Display* x, int pid);

    glm::ivec2 Size() const;
    // What the window shows now, top row first, opaque.
    kel::Texture Capture() const;

    // Window coordinates in pixels, (0, 0) = top-left.
    void Press(glm::vec2 at) const;
    void MoveTo(glm::vec2 at) const;
    void Release() const;
    void Click(glm::vec2 at) const;
    // Down at `from`, along a straight line to `to` in `steps` moves, up.
    void Drag(glm::vec2 from, glm::vec2 to, int steps) const;

    std::chrono::milliseconds hold{40};

private:
    GameWindow(Display* x, unsigned long window) : x_(x), window_(window) {}
    void Pointer(glm::vec2 at) const;
    void Hold() const;

    Display* x_;
    unsigned long window_;
};

}  // namespace e2e
