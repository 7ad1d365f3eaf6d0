#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Visitor;
}

/// Scatters the blades of a grass patch: Process() puts every child at a random place on the
/// ground (y = 0) with a random size. An edit-time action, run by tools on a prefab at the origin.
class RandomGrass : public engine::GameBehaviour {
    PC_COMPONENT(RandomGrass)
public:
    /// Half extents of the drawn area in x and z (the place is then halved), world units.
    engine::Vector2 area{1.0f, 1.0f};
    /// Bounds of the drawn local scale, per axis.
    engine::Vector3 minSize{0.8f, 0.8f, 0.8f};
    engine::Vector3 maxSize{1.2f, 1.2f, 1.2f};

    /// The serialised settings, in declaration order.
    void Reflect(engine::Visitor& v);

    /// For each child in order: draws x, z, then the scale's x, y, z; the child's world position
    /// becomes (x / 2, 0, z / 2) and its local scale the drawn scale.
    void Process();
};
