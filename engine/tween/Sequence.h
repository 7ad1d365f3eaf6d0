#pragma once

#include "engine/tween/Tween.h"

namespace engine {

/// Handle of a sequence: a timeline of tweens, intervals and callbacks that plays as one tween.
/// Build it before it first plays (adding to a sequence that has started does nothing); the
/// tweens put in it are then controlled by it alone. An interval of +infinity is allowed:
/// whatever is placed after it never runs and the sequence never completes, which makes a
/// sequence of one interval and one callback a cancellable timer.
class Sequence final : public TweenBase<Sequence> {
public:
    Sequence() = default;

    /// Adds `tween` at the end of the timeline.
    Sequence Append(const Tween& tween) const;
    /// Adds `tween` at the same time as the tween added last (before its own delay).
    Sequence Join(const Tween& tween) const;
    /// Adds `tween` at `atPosition` seconds into the timeline.
    Sequence Insert(float atPosition, const Tween& tween) const;
    /// Adds `tween` at the start, pushing everything else later by its length.
    Sequence Prepend(const Tween& tween) const;
    /// Adds a pause of `interval` seconds (may be +infinity) at the end.
    Sequence AppendInterval(float interval) const;
    /// Adds a pause at the start, pushing everything else later.
    Sequence PrependInterval(float interval) const;
    /// Adds a callback at the end of the timeline.
    Sequence AppendCallback(TweenCallback callback) const;
    /// Adds a callback at `atPosition` seconds into the timeline.
    Sequence InsertCallback(float atPosition, TweenCallback callback) const;
    /// Adds a callback at the start.
    Sequence PrependCallback(TweenCallback callback) const;

    /// The same sequence as a plain tween handle (to store it or nest it in another sequence).
    operator Tween() const { return Tween(index_, serial_); }

private:
    using TweenBase<Sequence>::TweenBase;
    friend class TweenManager;
};

}  // namespace engine
