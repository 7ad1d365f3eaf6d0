#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Routine.h"
#include "game/slicing/SliceReaction.h"

#include <limits>

namespace engine {
class Rigidbody;
class Visitor;
}  // namespace engine

/// Sticks the strip's head in the object it starts to cut: the head's body turns kinematic for
/// `stuckDuration` seconds.
///
/// An endless stick only makes sense in the ending or once the level is won, where the level is
/// over anyway; during play it would freeze the head for good, so there the head is freed after
/// `maxStuckOutsideEnding` seconds at most. Any stick ends when the menu leaves the one it began
/// in (a reset or a lost level never keeps a frozen head), except that a stick in the ending holds
/// through the win it brings, until the next menu change. The release runs on the head, since
/// the object that was cut goes away with the cut.
class SliceableStuck : public SliceReaction {
    PC_COMPONENT(SliceableStuck)
public:
    /// Seconds the head stays stuck; +infinity: until the menu changes (in the ending).
    float stuckDuration = std::numeric_limits<float>::infinity();
    /// Longest stick outside the ending, seconds.
    float maxStuckOutsideEnding = 1.0f;

    void Reflect(engine::Visitor& v);
    /// Slice attempt: sticks the head.
    void Stuck();
    /// How long a stick started now lasts (+infinity: until the menu changes).
    float EffectiveDuration() const;

protected:
    void Subscribe(Sliceable& target) override;
};
