#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Visitor;
}

namespace Orvane::Visual {

/// Turns its object steadily: eulerAngles × speed degrees per second.
class Rotate : public engine::GameBehaviour {
    PC_COMPONENT(Rotate)
public:
    float speed = 1.0f;
    /// Degrees per second at speed 1, about each local axis.
    engine::Vector3 eulerAngles{0.0f, 0.0f, 90.0f};

    void Update() override;
    void Reflect(engine::Visitor& v);
};

}  // namespace Orvane::Visual
