/*
 * Translates keys and mouse buttons in both directions between SDL's numbering and the engine's. A
 * key is first tried against the codes both sides share, then looked up in one table that is
 * searched either way, so an entry added there serves both directions. Input without a match gives
 * None, SDLK_UNKNOWN, -1 or 0 instead of an error.
 */
#include "engine/platform/SdlKeyMap.h"

#include <SDL.h>

#include <utility>

namespace engine {
namespace {

// Keys whose SDL symbol differs from the KeyCode's value (letters, digits, space and the
// control characters share ASCII values and need no entry).
constexpr std::pair<int32_t, KeyCode> kSpecial[] = {
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_F1, KeyCode::F1},
    {SDLK_F2, KeyCode::F2},
    {SDLK_F3, KeyCode::F3},
    {SDLK_F4, KeyCode::F4},
    {SDLK_F5, KeyCode::F5},
    {SDLK_F6, KeyCode::F6},
    {SDLK_F7, KeyCode::F7},
    {SDLK_F8, KeyCode::F8},
    {SDLK_F9, KeyCode::F9},
    {SDLK_F10, KeyCode::F10},
    {SDLK_F11, KeyCode::F11},
    {SDLK_F12, KeyCode::F12},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_LALT, KeyCode::LeftAlt},
};

// Guards the plain casts in both directions, so a code outside this set is never turned into a
// KeyCode by value alone. Letters are tested in lower case, as SDL's letter symbols are: the A key
// is 97.
bool SharesAscii(int32_t code) {
    return code == SDLK_BACKSPACE || code == SDLK_TAB || code == SDLK_RETURN || code == SDLK_ESCAPE ||
           code == SDLK_SPACE || code == SDLK_DELETE || (code >= SDLK_0 && code <= SDLK_9) ||
           (code >= SDLK_a && code <= SDLK_z);
}

}  // namespace

KeyCode SdlKeyMap::FromSdl(int32_t sdlKey) {
    if (SharesAscii(sdlKey)) return static_cast<KeyCode>(sdlKey);
    // The keypad's Enter folds into Return, so the trip back is not exact: ToSdl gives SDLK_RETURN
    // for it.
    if (sdlKey == SDLK_KP_ENTER) return KeyCode::Return;
    if (sdlKey == SDLK_AC_BACK) return KeyCode::Escape;  // a phone's back button
    for (const auto& [sdl, key] : kSpecial)
        if (sdl == sdlKey) return key;
    return KeyCode::None;
}

int32_t SdlKeyMap::ToSdl(KeyCode key) {
    const int32_t code = static_cast<int32_t>(key);
    if (SharesAscii(code)) return code;
    for (const auto& [sdl, k] : kSpecial)
        if (k == key) return sdl;
    return SDLK_UNKNOWN;
}

int SdlKeyMap::ButtonFromSdl(int sdlButton) {
    // SDL counts left 1, middle 2, right 3, while the engine puts right before middle, so
    // subtracting one would swap those two.
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

int SdlKeyMap::ButtonToSdl(int button) {
    constexpr int kButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1,
                                SDL_BUTTON_X2};
    // No SDL button has the number 0, so callers can test for it.
    return button >= 0 && button < 5 ? kButtons[button] : 0;
}

}  // namespace engine
