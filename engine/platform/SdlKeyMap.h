#pragma once

#include "engine/input/KeyCode.h"

#include <cstdint>

namespace engine {

/// Translation between SDL's key symbols (SDL_Keycode values) and the engine's KeyCode.
class SdlKeyMap {
public:
    /// The KeyCode of an SDL key symbol; KeyCode::None for keys the engine does not name.
    static KeyCode FromSdl(int32_t sdlKey);
    /// The SDL key symbol of a KeyCode; 0 (SDLK_UNKNOWN) for mouse buttons and None.
    static int32_t ToSdl(KeyCode key);
    /// The engine's mouse button index (0 left, 1 right, 2 middle, 3, 4 extra) of an SDL button
    /// number; -1 for others.
    static int ButtonFromSdl(int sdlButton);
    /// The SDL button number of an engine mouse button index; 0 for others.
    static int ButtonToSdl(int button);
};

}  // namespace engine
