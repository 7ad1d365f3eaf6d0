#include "engine/platform/FramePacer.h"

namespace engine {

double FramePacer::NextFrameStart(double now, int framesPerSecond) {
    if (framesPerSecond <= 0) {
        started_ = false;
        return now;
    }
    const double period = 1.0 / framesPerSecond;
    if (!started_ || now - deadline_ > period) {
        // First frame, or more than a whole frame late: the current frame counts as started now.
        deadline_ = now;
        started_ = true;
    }
    deadline_ += period;
    return deadline_;
}

}  // namespace engine
