#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Collider;
class Visitor;
}  // namespace engine

/// A trigger volume of water under the road: the strip's head falling in ends the run. On an
/// ordinary level that is a loss; on a bonus level and in the ending it is a win.
class DeadlyWater : public engine::GameBehaviour {
    PC_COMPONENT(DeadlyWater)
public:
    void Reflect(engine::Visitor& v);
    /// Ends the run when `other` belongs to the head section while the game or the ending is on.
    void OnTriggerEnter(engine::Collider* other) override;
};
