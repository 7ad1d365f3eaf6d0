#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Collider;
class Rigidbody;
class Visitor;
}  // namespace engine
class Sliceable;

/// A tower of pieces held in the air, their colliders ignoring each other, until any of its
/// sliceables is first touched by a cut: then the whole tower falls together.
class TowerSliceable : public engine::GameBehaviour {
    PC_COMPONENT(TowerSliceable)
public:
    std::vector<engine::Ref<Sliceable>> sliceables;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    std::vector<engine::Ref<engine::Collider>> colliders;
    /// The tower has collapsed.
    bool sliced = false;

    void Reflect(engine::Visitor& v);
    /// Holds the tower: no gravity, no collisions among its colliders.
    void Start() override;
    void OnDestroy() override;
    /// First slice attempt on any of its sliceables: gravity and collisions come back.
    void OnSliced();

private:
    std::vector<engine::Collider*> LiveColliders() const;
};
