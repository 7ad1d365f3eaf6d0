#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class RectTransform;
class Visitor;
}  // namespace engine
class RewardSetMultplier;

/// The win screen's selector animation: a pointer sweeps to and fro along a track divided into
/// equal cells, one multiplier value each; whenever it enters a cell (and when it starts) it
/// reports the cell's value through the RewardSetMultplier on its object. Runs while enabled.
class MultiplierSelector : public engine::GameBehaviour {
    PC_COMPONENT(MultiplierSelector)
public:
    /// The moving pointer; its anchored x goes from -trackWidth/2 to +trackWidth/2.
    engine::Ref<engine::RectTransform> pointer;
    /// The values of the cells, left to right.
    std::vector<int> values{2, 3, 5, 3, 2};
    /// Length of the track, canvas units.
    float trackWidth = 800.0f;
    /// Seconds of one sweep from one end to the other.
    float sweepSeconds = 0.9f;
    /// Where the sweep is, seconds since it began (0 at the left end).
    float sweepTime = 0.0f;

    /// The cell under `position` (0 left end .. 1 right end).
    int CellAt(float position) const;
    /// Position along the track (0..1) after `seconds` of sweeping.
    float PositionAt(float seconds) const;

    /// Reports the cell under the pointer at once.
    void OnEnable() override;
    /// Moves the pointer and reports a new cell.
    void Update() override;
    void Reflect(engine::Visitor& v);

private:
    void Apply();
    int lastCell_ = -1;
};
