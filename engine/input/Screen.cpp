#include "engine/input/Screen.h"

#include "engine/core/ProcessState.h"

#include <algorithm>

namespace engine {
namespace {
int gWidth = Screen::kDefaultWidth;
int gHeight = Screen::kDefaultHeight;
float gDpi = Screen::kDefaultDpi;
}  // namespace

int Screen::width() {
    return gWidth;
}

int Screen::height() {
    return gHeight;
}

float Screen::dpi() {
    return gDpi;
}

void Screen::SetSize(int width, int height) {
    gWidth = std::max(1, width);
    gHeight = std::max(1, height);
}

void Screen::SetDpi(float dpi) {
    // The comparison is also false for NaN, which therefore becomes 96.
    gDpi = dpi > 0.0f ? dpi : kDefaultDpi;
}

void Screen::Reset() {
    gWidth = kDefaultWidth;
    gHeight = kDefaultHeight;
    gDpi = kDefaultDpi;
}

// The screen size and density the window or the command line set.
PC_PROCESS_STATE_RESET(Engine, "screen", [] { Screen::Reset(); });

}  // namespace engine
