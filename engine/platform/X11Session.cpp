// Asks the X server whether a window manager runs: a compliant one names its check window in the
// root window's _NET_SUPPORTING_WM_CHECK property. Kept apart from the rest of the platform layer
// because the X headers define macros (None, Success, Bool …) that clash with ordinary names.

#include "engine/platform/X11Session.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace engine::platform_detail {

bool WithoutWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    if (!display) return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int rc = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                      &type, &format, &count, &after, &data);
    const bool found = rc == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return !found;
#else
    static_cast<void>(window);
    return false;
#endif
}

}  // namespace engine::platform_detail
