#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Visitor;
}

/// Keeps the world scale of its object at a chosen value whatever its parents' scales, by
/// adjusting its local scale. The engine has no edit mode: in a running game it works only with
/// executeInPlayMode; tools and tests run the edit-time upkeep through EditorUpdate().
class LossyScale : public engine::GameBehaviour {
    PC_COMPONENT(LossyScale)
public:
    /// World scale to keep.
    engine::Vector3 lossyScale = engine::Vector3::one;
    /// Keep it while the game runs too.
    bool executeInPlayMode = false;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Keeps the world scale when executeInPlayMode is set.
    void Update() override;
    /// Edit-time upkeep: brings the world scale to lossyScale when it is off.
    void EditorUpdate();

private:
    void Refresh();
};
