/*
 * Chooses the SDL video driver for window tests and finds out, by opening a real window, what this
 * machine can do; both probe results are kept for the whole process.
 */
#include "support/engine/VideoDriver.h"

#include "engine/platform/GameWindow.h"

#include <cstdlib>

namespace testsupport {

engine::LaunchOptions TestWindowOptions(int width, int height) {
    engine::LaunchOptions o;
    o.windowWidth = width;
    o.windowHeight = height;
    o.windowSizeGiven = true;
    o.vsync = false;
    o.fps = 0;
    return o;
}

std::string VideoDriver() {
    const char* set = std::getenv("SDL_VIDEODRIVER");
    // A variable set to an empty string counts as unset.
    return set && *set ? set : "offscreen";
}

bool GlWindowAvailable() {
    static const bool available = [] {
        // Declared before the window, so it is destroyed after it and the driver setting lasts as
        // long as the probe.
        VideoDriverGuard driver;
        engine::GameWindow probe;
        const bool ok = probe.Open(TestWindowOptions()) && probe.hasGLContext();
        probe.Close();
        return ok;
    }();
    return available;
}

const std::string& AnyWindowDriver() {
    static const std::string driver = [] {
        for (const char* name : {"offscreen", "dummy"}) {
            EnvGuard env("SDL_VIDEODRIVER", name);
            engine::GameWindow probe;
            if (probe.Open(engine::LaunchOptions{})) return std::string(name);
        }
        return std::string();
    }();
    return driver;
}

}  // namespace testsupport
