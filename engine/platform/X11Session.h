#pragma once

struct SDL_Window;

namespace engine::platform_detail {

/// Whether `window` is on an X display where no window manager runs (then nothing acts on a
/// fullscreen request, although SDL reports the window as fullscreen). False on other systems
/// and when it cannot be told.
bool WithoutWindowManager(SDL_Window* window);

}  // namespace engine::platform_detail
