/*
 * Measures wall-clock time from a steady clock read once at static initialisation, and restores
 * the shared clock values; Reset leaves that starting point alone, so realtimeSinceStartup keeps
 * counting.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace engine {
namespace {
const auto kProgramStart = std::chrono::steady_clock::now();
}

double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count();
}

void Time::Reset() {
    time = 0.0f;
    deltaTime = 0.0f;
    unscaledTime = 0.0f;
    unscaledDeltaTime = 0.0f;
    fixedDeltaTime = 0.02f;
    fixedTime = 0.0f;
    maximumDeltaTime = 1.0f / 3.0f;
    timeScale = 1.0f;
    frameCount = 0;
    inFixedTimeStep = false;
}

}  // namespace engine
