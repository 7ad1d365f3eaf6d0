#include "engine/core/FixedStepClock.h"

#include <algorithm>

namespace engine {

int FixedStepClock::Advance(double frameSeconds, double stepSeconds) {
    if (stepSeconds <= 0.0) return 0;
    accumulator_ += std::max(0.0, frameSeconds);
    // Frame times are floats summed over many frames; a hair of tolerance keeps
    // 0.02 + 0.02 from counting as one step short of 0.04.
    const double tolerance = stepSeconds * 1e-6;
    int steps = 0;
    while (accumulator_ + tolerance >= stepSeconds && steps < maxStepsPerFrame) {
        accumulator_ -= stepSeconds;
        ++steps;
    }
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    if (steps == maxStepsPerFrame && accumulator_ >= stepSeconds) {
        accumulator_ = 0.0;  // drop the backlog
    }
    return steps;
}

double FixedStepClock::Alpha(double stepSeconds) const {
    if (stepSeconds <= 0.0) return 0.0;
    return std::clamp(accumulator_ / stepSeconds, 0.0, 1.0);
}

}  // namespace engine
