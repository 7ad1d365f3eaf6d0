#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Collider;
class Collision;
struct ContactPoint;
class Visitor;
}  // namespace engine

/// A fixed or moving steel blade that cuts the strip where the strip touches its edge: the part of
/// the strip behind the contact falls away. Only a hit on the edge side counts (the side the edge
/// collider's up axis points to); touching the back of the blade is harmless. Each blade cuts once.
///
/// The component sits on the object that receives the blade's collisions: the object of the blade
/// colliders or of the body they belong to.
class ObstacleBlade : public engine::GameBehaviour {
    PC_COMPONENT(ObstacleBlade)
public:
    /// Colliders that count as the blade's edge; their up axis points out of the cutting side.
    std::vector<engine::Ref<engine::Collider>> bladeColliders;
    /// Score lost by a cut.
    int malus = 10;
    /// True once the blade has cut: from then on it is harmless.
    bool isStopped = false;

    /// Seconds before the cut-off piece is destroyed.
    static constexpr float kDelayToDestroy = 5.0f;

    void Reflect(engine::Visitor& v);
    /// Cuts the strip at the first contact of the collision when it is on the edge side.
    void OnCollisionEnter(const engine::Collision& collision) override;
    /// Acts on one contact seen from the blade's side; true when the strip was cut.
    bool Hit(const engine::ContactPoint& contact);
    /// Whether `collider` is one of the edge colliders.
    bool IsBladeCollider(const engine::Collider* collider) const;
};
