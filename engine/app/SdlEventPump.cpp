/*
 * Turns SDL's events into one pointer, two held keys, a back press and the frame's flags. Pump
 * moves SDL's queue into pending_, applies events in order until Apply refuses one, then publishes
 * the pointer once. SetPointer accepts one press or release a frame; a refused event stays at the
 * front of pending_, with everything behind it, for the next Pump. Mouse and touch share the
 * position, and while one holds the pointer the other's presses are ignored.
 */
#include "engine/app/SdlEventPump.h"

#include "engine/ui/Input.h"

namespace kel {

SdlEventPump::Result SdlEventPump::Pump(glm::vec2 pixelsPerPoint, glm::vec2 drawableSize) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) pending_.push_back(e);
    Result result;
    // Cleared before the queue is applied, so an event refused last frame can go through now.
    toggledThisFrame_ = false;
    while (!pending_.empty() && Apply(pending_.front(), result, pixelsPerPoint, drawableSize)) pending_.pop_front();
    Input::SetPointer(position_, PointerDown());
    return result;
}

// If a tap's down and up arrive together, the down is accepted and the up refused until the next
// frame, so the interface sees the press. Callers change mouseDown_ or fingerDown_ only after a
// true return, since the comparison needs the old state.
bool SdlEventPump::SetPointer(glm::vec2 position, bool down) {
    bool toggles = down != PointerDown();
    if (toggles && toggledThisFrame_) return false;
    toggledThisFrame_ = toggledThisFrame_ || toggles;
    position_ = position;
    return true;
}

// Lets go of everything held, as the matching releases may never arrive while the app is away. It
// bypasses SetPointer, so it is not refused and does not use up the frame's toggle.
void SdlEventPump::Leave(Away reason) {
    mouseDown_ = fingerDown_ = false;
    Input::SetKey(Key::Left, false);
    Input::SetKey(Key::Right, false);
    if (onAway) onAway(reason, true);
}

bool SdlEventPump::Apply(const SDL_Event& e, Result& result, glm::vec2 pixelsPerPoint, glm::vec2 drawableSize) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            result.quit = true;
            return true;
        case SDL_RENDER_DEVICE_RESET:
            result.deviceReset = true;
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
        // Both events can come for one trip to the background, so onAway must accept being told
        // twice.
        case SDL_APP_DIDENTERBACKGROUND:
            Leave(Away::Background);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            if (onAway) onAway(Away::Background, false);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) result.quit = true;
            // The close test stands above this filter, so closing any window quits. A windowId of
            // 0 lets every window's events through.
            if (windowId && e.window.windowID != windowId) return true;
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                Leave(Away::Minimised);
            if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_MAXIMIZED) &&
                onAway)
                onAway(Away::Minimised, false);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
                e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                result.resized = true;
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            SDL_Keycode key = e.key.keysym.sym;
            // Key repeats are skipped, so holding the key counts as one back press.
            if (down && !e.key.repeat && (key == SDLK_ESCAPE || key == SDLK_AC_BACK)) Input::PressBack();
            if (key == SDLK_LEFT) Input::SetKey(Key::Left, down);
            if (key == SDLK_RIGHT) Input::SetKey(Key::Right, down);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can also report touches as mouse events under SDL_TOUCH_MOUSEID; taking them
            // would count each touch twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) return true;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            glm::vec2 at = glm::vec2(e.button.x, e.button.y) * pixelsPerPoint - origin;
            if (!SetPointer(at, down)) return false;
            mouseDown_ = down;
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) return true;
            // Passing the current mouseDown_ means a motion toggles nothing and is not refused.
            return SetPointer(glm::vec2(e.motion.x, e.motion.y) * pixelsPerPoint - origin, mouseDown_);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates run from 0 to 1 across the window, unlike the mouse's points, so
            // they scale by the drawable size: 0.5 of 1080 is 540 before the origin is taken off.
            glm::vec2 at = glm::vec2(e.tfinger.x, e.tfinger.y) * drawableSize - origin;
            if (e.type == SDL_FINGERDOWN) {
                if (fingerDown_ || mouseDown_) return true;  // one pointer: later fingers are ignored
                if (!SetPointer(at, true)) return false;
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                return true;
            }
            if (!fingerDown_ || e.tfinger.fingerId != finger_) return true;
            if (e.type == SDL_FINGERMOTION) return SetPointer(at, true);
            // A refused release leaves fingerDown_ and finger_ as they are, so the same event
            // still matches its finger next frame.
            if (!SetPointer(at, false)) return false;
            fingerDown_ = false;
            return true;
        }
        default:
            return true;
    }
}

}  // namespace kel
