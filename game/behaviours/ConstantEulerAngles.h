#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Visitor;
}

/// Holds its object at fixed world Euler angles, whatever its parent does.
class ConstantEulerAngles : public engine::GameBehaviour {
    PC_COMPONENT(ConstantEulerAngles)
public:
    /// World orientation to keep, Euler angles in degrees.
    engine::Vector3 eulerAngles;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Sets the world angles.
    void Start() override;
    /// Sets the world angles again after whatever turned the parent.
    void Update() override;
};
