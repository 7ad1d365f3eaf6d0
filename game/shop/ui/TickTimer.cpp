#include "game/shop/ui/TickTimer.h"

#include <utility>

namespace Orvane::Shop::UI {

void TickTimer::Start(float duration, float firstInterval, std::function<void()> onTick,
                      std::function<void()> onEnd) {
    running_ = true;
    duration_ = duration;
    elapsed_ = 0.0f;
    interval_ = firstInterval;
    nextTick_ = firstInterval;
    onTick_ = std::move(onTick);
    onEnd_ = std::move(onEnd);
}

void TickTimer::Advance(float seconds) {
    if (!running_) return;
    const float target = elapsed_ + (seconds > 0.0f ? seconds : 0.0f);
    // Ticks due inside this advance, each at its own time, so that a tick reads its progress.
    while (running_ && nextTick_ < duration_ && nextTick_ <= target) {
        elapsed_ = nextTick_;
        if (onTick_) onTick_();
        if (!running_) return;  // the tick stopped or restarted the timer
        nextTick_ = elapsed_ + (interval_ > 0.0f ? interval_ : 0.0f);
        if (interval_ <= 0.0f) break;  // once per advance
    }
    if (!running_) return;
    elapsed_ = target;
    if (elapsed_ >= duration_) Finish();
}

void TickTimer::Finish() {
    if (!running_) return;
    running_ = false;
    std::function<void()> end = std::move(onEnd_);
    onTick_ = nullptr;
    onEnd_ = nullptr;
    if (end) end();
}

void TickTimer::Stop() {
    running_ = false;
    onTick_ = nullptr;
    onEnd_ = nullptr;
}

}  // namespace Orvane::Shop::UI
