#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Visitor;
}

namespace Orvane::Shop::UI {

/// Turns its object steadily about an axis of its own (the item spinning in the preview).
class RotateObject : public engine::GameBehaviour {
    PC_COMPONENT(RotateObject)
public:
    /// Degrees per second.
    float speed = 25.0f;
    /// Local axis of the turn.
    engine::Vector3 rotateAxis{0.0f, 0.0f, 1.0f};

    void Update() override;
    void Reflect(engine::Visitor& v);
};

}  // namespace Orvane::Shop::UI
