#pragma once
// Turns the SDL events of one frame into the engine's input (engine/ui/Input.h)
// and tells the runner about quitting and size changes.
//
//   mouse (left button) and touch (the first finger down) -> the one pointer,
//     in drawable pixels; mouse events SDL made up from touches are skipped
//   Left / Right arrow keys -> Input's key state (the UI then drags sideways)
//   SDL_RENDER_DEVICE_RESET -> deviceReset
//   Escape (Android: Back) -> Input::PressBack (the game decides what it does)
//   window close, SDL_APP_TERMINATING -> quit
//   the app going to the background and back (SDL_APP_WILLENTERBACKGROUND,
//     SDL_APP_DIDENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND), the window
//     minimised or hidden and shown again -> onAway, at once, in order; the
//     pointer and keys are let go on leaving (their release may never come)
//
// The input is latched once per frame, so a press and its release inside one
// frame would never be seen down: the pump hands events over in order and
// stops before a second press or release of the pointer, keeping the rest
// for the next frame.
#include <SDL.h>

#include <deque>
#include <functional>

#include <glm/glm.hpp>

namespace kel {

// Why the app is off the screen; it is back once no reason holds.
// NoContext: a browser took the drawing context away (webglcontextlost) until
// it gives it back.
enum class Away { Background, Minimised, NoContext };

class SdlEventPump {
public:
    std::function<void(Away reason, bool away)> onAway;
    // The window whose minimising and showing count (0: any): another
    // window's, one closed a moment ago, pauses nothing.
    Uint32 windowId = 0;
    // Where the game's pixels begin in the window's (a centred column): the
    // pointer is given in the game's pixels.
    glm::vec2 origin{0, 0};

    struct Result {
        bool quit = false;
        bool resized = false;  // the window's size or pixel density changed
        bool deviceReset = false;  // SDL_RENDER_DEVICE_RESET: the GL context and all it held are gone
    };

    // pixelsPerPoint: drawable pixels per window coordinate (high-DPI scale);
    // drawableSize: the whole window's pixels.
    Result Pump(glm::vec2 pixelsPerPoint, glm::vec2 drawableSize);

    bool PointerDown() const { return mouseDown_ || fingerDown_; }
    glm::vec2 PointerPosition() const { return position_; }

private:
    // Applies one event; false when it must wait for the next frame.
    bool Apply(const SDL_Event& e, Result& result, glm::vec2 pixelsPerPoint, glm::vec2 drawableSize);
    bool SetPointer(glm::vec2 position, bool down);
    void Leave(Away reason);

    std::deque<SDL_Event> pending_;
    bool toggledThisFrame_ = false;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
    glm::vec2 position_{0, 0};
};

}  // namespace kel
