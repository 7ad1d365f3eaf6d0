#pragma once

#include "support/EnvGuard.h"

#include "engine/platform/LaunchOptions.h"

#include <string>

namespace testsupport {

/// The SDL video driver the GL tests draw with: the caller's SDL_VIDEODRIVER (an Xvfb or
/// desktop run may name one), else offscreen, which gives an EGL context on Mesa's software
/// rasteriser without any display.
std::string VideoDriver();

/// Whether a small window with an OpenGL ES context opens on VideoDriver() (asked once).
bool GlWindowAvailable();

/// The first SDL video driver that opens a window here at all: offscreen (with GL), else dummy
/// (no GL); empty when neither does (asked once).
const std::string& AnyWindowDriver();

/// Launch options of a test window: the given size kept as asked, no vertical sync, no
/// frame-rate cap.
engine::LaunchOptions TestWindowOptions(int width = 180, int height = 320);

/// Points SDL at VideoDriver() for the life of the guard.
class VideoDriverGuard : public EnvGuard {
public:
    VideoDriverGuard() : EnvGuard("SDL_VIDEODRIVER", VideoDriver()) {}
};

}  // namespace testsupport

/// Skips the running test when no GL window can be made here, saying which driver was tried.
#define PC_SKIP_WITHOUT_GL()                                                       \
    do {                                                                           \
        if (!::testsupport::GlWindowAvailable())                                   \
            GTEST_SKIP() << "no OpenGL context can be made here (SDL_VIDEODRIVER=" \
                         << ::testsupport::VideoDriver() << ")";                   \
    } while (0)
