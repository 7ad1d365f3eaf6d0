#pragma once

#include <functional>

namespace Orvane::Shop::UI {

/// A timer of a fixed length that ticks at an interval the tick itself may change, driven by the
/// frame loop (Advance). Starting it again cancels the running one; Finish runs its end at once.
class TickTimer {
public:
    /// Runs for `duration` seconds, first ticking after `firstInterval` seconds; `onTick` runs at
    /// each tick before the end, `onEnd` once at the end. A non-positive interval ticks once per
    /// Advance.
    void Start(float duration, float firstInterval, std::function<void()> onTick,
               std::function<void()> onEnd);
    /// Moves the timer on by `seconds`: the ticks that fall inside, then the end when reached.
    void Advance(float seconds);
    /// Stops it and runs its end now (nothing when it is not running).
    void Finish();
    /// Stops it without running its end.
    void Stop();

    bool running() const { return running_; }
    /// Seconds since the start.
    float elapsed() const { return elapsed_; }
    float duration() const { return duration_; }
    /// Seconds from one tick to the next; a tick may change it for the ticks after it.
    float interval() const { return interval_; }
    void interval(float value) { interval_ = value; }

private:
    bool running_ = false;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    float interval_ = 0.0f;
    float nextTick_ = 0.0f;
    std::function<void()> onTick_;
    std::function<void()> onEnd_;
};

}  // namespace Orvane::Shop::UI
