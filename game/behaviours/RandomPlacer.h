#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Prefab;
class Visitor;
}  // namespace engine

/// Places one of a list of templates, drawn uniformly, as a child of its object when it starts.
class RandomPlacer : public engine::GameBehaviour {
    PC_COMPONENT(RandomPlacer)
public:
    /// The templates to draw from; an empty list places nothing.
    std::vector<engine::Asset<engine::Prefab>> gameObjects;

    /// The serialised settings.
    void Reflect(engine::Visitor& v);

    /// Places the drawn template.
    void Start() override;
};
