#pragma once

#include "engine/assets/Hook.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Event.h"
#include "game/slicing/SlicingKit.h"

#include <limits>

/// Anything in a level the strip can cut. Filters repeated cuts, raises its slice-attempt
/// callbacks, hands the cut to the slicing kit and raises its slice-done callbacks with the
/// result. The pieces of a cut carry a copy of it, filter state included, so a piece still inside
/// the blade is not cut again at once.
class Sliceable : public SliceableBase {
    PC_COMPONENT(Sliceable)
public:
    /// An anonymous cut (id 0) within this time of the previous accepted cut is ignored, seconds.
    float delayBetweenSlices = 1.0f;
    /// Fired when a cut is accepted (scene data).
    engine::Hook onSlicedTryEvent;
    /// Fired when the kit has finished a cut (scene data).
    engine::Hook onSlicedEvent;
    /// Slice done, with the result.
    engine::Event<const SliceResult&> onSliced;
    /// Slice attempt (a cut was accepted).
    engine::Event<> onSliceTry;
    /// The same attempt, raised before onSliceTry: for a handler that sets up the object's other
    /// reactions to this very cut (the ending box turns its stuck reaction on), whatever the
    /// order in which the components subscribed.
    engine::Event<> onSliceTryFirst;
    /// Id of the last accepted cut.
    int _sliceId = 0;
    /// Game time of the last accepted cut, seconds (lowest float: the first cut is never early).
    float _lastSliceTime = -std::numeric_limits<float>::max();

    /// Serialised fields, in declaration order (the filter state too, so pieces inherit it).
    void Reflect(engine::Visitor& v);

    /// Takes the cut-face material from the renderer when none is set.
    void Awake() override;

    /// Requests a cut by a world plane, unless disabled, too early after the last anonymous cut,
    /// a repeat of the same non-zero id, or while a cut is in progress.
    void Slice(const engine::Plane& plane, int sliceId, SliceCallback callback) override;

    /// Raises onSliced and fires onSlicedEvent.
    void OnSliceFinished(const SliceResult& result) override;
};
