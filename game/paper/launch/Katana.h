#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {
class Visitor;
}

class ChangeColor;

/// Marks a katana-shaped template and carries its colouring: a base colour and the hue step
/// between two katanas. It has no behaviour of its own.
class Katana : public engine::GameBehaviour {
    PC_COMPONENT(Katana)
public:
    /// Colour of the first katana.
    engine::Color baseColor = engine::Color::white;
    /// Hue step from one katana to the next, degrees.
    float colorIncrement = 30.0f;
    /// The colour-change component on the same object, found on wake; none without one.
    engine::Ref<ChangeColor> changeColor;

    /// Finds the colour-change component.
    void Awake() override;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);
};
