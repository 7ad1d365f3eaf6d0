#pragma once

namespace engine {

/// Accumulates frame time and says how many fixed physics steps a frame runs. At most
/// `maxStepsPerFrame` steps run; time beyond that is dropped so a slow frame cannot start
/// a spiral of ever longer frames.
class FixedStepClock {
public:
    /// Adds `frameSeconds` and returns the number of steps of `stepSeconds` now due.
    int Advance(double frameSeconds, double stepSeconds);
    /// Fraction of a step left in the accumulator, in [0, 1): the interpolation factor.
    double Alpha(double stepSeconds) const;
    void Reset() { accumulator_ = 0.0; }
    double accumulator() const { return accumulator_; }

    int maxStepsPerFrame = 8;

private:
    double accumulator_ = 0.0;
};

}  // namespace engine
