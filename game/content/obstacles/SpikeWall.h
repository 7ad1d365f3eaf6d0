#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {
class Visitor;
}  // namespace engine

class Spike;

/// A wall of spikes that breaks as one: the first spike the head hits sets all of them loose.
class SpikeWall : public engine::GameBehaviour {
    PC_COMPONENT(SpikeWall)
public:
    /// Every spike among the wall's descendants, gathered on start.
    std::vector<engine::Ref<Spike>> spikes;
    /// True once the wall has broken.
    bool broken = false;

    void Reflect(engine::Visitor& v);
    /// Gathers the spikes.
    void Start() override;
    /// Breaks every spike with `velocity` and `randomness`, once.
    void Break(const engine::Vector3& velocity, float randomness);
};
