#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Material;
class Visitor;
}  // namespace engine

/// Gives the object's renderer one of a list of materials, drawn uniformly when it wakes.
class RandomMaterial : public engine::GameBehaviour {
    PC_COMPONENT(RandomMaterial)
public:
    /// The materials to draw from; an empty list leaves the renderer alone.
    std::vector<engine::Asset<engine::Material>> materials;
    /// Set once a material was drawn (or given in data to keep the one the renderer has).
    bool isInit = false;

    /// The serialised settings, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Draws the material unless it is switched off or already drawn.
    void Awake() override;
};
