#pragma once
// Turns the SDL events of one frame into the engine's input (engine/ui/Input.h)
// and tells the runner about quitting and size changes.
//
//   mouse (left button) and touch (the first finger down) -> the one pointer,
//     in drawable pixels; mouse events SDL made up from touches are skipped
//   Left / Right arrow keys -> Input's key state (the UI then drags sideways)
//   window close, Escape (Android: Back) -> quit
//
// The input is latched once per frame, so a press and its release inside one
// frame would never be seen down: the pump hands events over in order and
// stops before a second press or release of the pointer, keeping the rest
// for the next frame.
#include <SDL.h>

#include <deque>

#include <glm/glm.hpp>

namespace kel {

class SdlEventPump {
public:
    struct Result {
        bool quit = false;
        bool resized = false;  // the window's size or pixel density changed
    };

    // pixelsPerPoint: drawable pixels per window coordinate (high-DPI scale).
    Result Pump(glm::vec2 pixelsPerPoint, glm::vec2 drawableSize);

    bool PointerDown() const { return mouseDown_ || fingerDown_; }
    glm::vec2 PointerPosition() const { return position_; }

private:
    // Applies one event; false when it must wait for the next frame.
    bool Apply(const SDL_Event& e, Result& result, glm::vec2 pixelsPerPoint, glm::vec2 drawableSize);
    bool SetPointer(glm::vec2 position, bool down);

    std::deque<SDL_Event> pending_;
    bool toggledThisFrame_ = false;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
    glm::vec2 position_{0, 0};
};

}  // namespace kel
