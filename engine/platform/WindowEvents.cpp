/*
 * Builds artificial SDL input and window events and puts them on SDL's own queue, where they wait
 * to be read like events from real devices. Each function fills in the fields for its kind of
 * event and passes it to Push, which refuses when no GameWindow is open. Buttons and keys are
 * translated by SdlKeyMap first, and those without an SDL equivalent are refused. True means the
 * event was queued, not that it has been handled.
 */
#include "engine/platform/WindowEvents.h"

#include "engine/platform/GameWindow.h"
#include "engine/platform/SdlKeyMap.h"

#include <SDL.h>

namespace engine {
namespace {

// The test touch device; any id other than SDL's mouse-touch id works.
constexpr SDL_TouchID kTouchDevice = 7;

bool Push(SDL_Event& e) {
    if (!GameWindow::current() || !GameWindow::current()->isOpen()) return false;
    e.common.timestamp = SDL_GetTicks();
    // SDL_PushEvent returns 1 when queued, 0 when an event filter dropped it and a negative number
    // on error.
    return SDL_PushEvent(&e) == 1;
}

Uint32 WindowId() {
    SDL_Window* w = SDL_GetMouseFocus();
    if (!w) w = SDL_GetKeyboardFocus();
    // SDL window IDs start at 1, so 0 stands for no window.
    return w ? SDL_GetWindowID(w) : 0;
}

}  // namespace

bool WindowEvents::PushMouseButton(int button, bool down, int x, int y) {
    const int sdlButton = SdlKeyMap::ButtonToSdl(button);
    if (sdlButton == 0) return false;
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = WindowId();
    // SDL gives mouse events made from touches the id SDL_TOUCH_MOUSEID; 0 keeps this one a
    // genuine mouse event.
    e.button.which = 0;
    e.button.button = static_cast<Uint8>(sdlButton);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return Push(e);
}

bool WindowEvents::PushMouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WindowId();
    e.motion.which = 0;
    e.motion.x = x;
    e.motion.y = y;
    return Push(e);
}

bool WindowEvents::PushFinger(int64_t fingerId, TouchPhase phase, float fx, float fy) {
    SDL_Event e{};
    switch (phase) {
        case TouchPhase::Began:
            e.type = SDL_FINGERDOWN;
            break;
        case TouchPhase::Ended:
        // SDL2 has no event for a cancelled touch, so it arrives as an ordinary lift.
        case TouchPhase::Canceled:
            e.type = SDL_FINGERUP;
            break;
        default:
            e.type = SDL_FINGERMOTION;
            break;
    }
    e.tfinger.touchId = kTouchDevice;
    e.tfinger.fingerId = fingerId;
    // SDL gives finger positions as fractions of the window, unlike the mouse's window
    // coordinates: 0.5, 0.5 is the centre.
    e.tfinger.x = fx;
    e.tfinger.y = fy;
    e.tfinger.pressure = 1.0f;
    return Push(e);
}

bool WindowEvents::PushKey(KeyCode key, bool down) {
    const SDL_Keycode sym = SdlKeyMap::ToSdl(key);
    if (sym == SDLK_UNKNOWN) return false;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = WindowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    // Looked up in the current keyboard layout, so the event carries both symbol and scancode, as
    // a real key press does.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return Push(e);
}

bool WindowEvents::PushMinimised(bool minimised) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = minimised ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
    return Push(e);
}

bool WindowEvents::PushClose() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    return Push(e);
}

}  // namespace engine
