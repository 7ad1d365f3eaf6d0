#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class MeshRenderer;
class Visitor;
}  // namespace engine

/// Walks a hue along a row of objects: in the order the objects start, the first keeps its
/// colour and hands it on, the second takes that colour, and every later one takes the colour
/// of the one before shifted by hueIncrease degrees of hue. The colour handed on is shared by
/// every Rainbownizer; clearing isInit starts a new row from the next object that starts.
class Rainbownizer : public engine::GameBehaviour {
    PC_COMPONENT(Rainbownizer)
public:
    /// The renderer whose colour is taken or set; none skips the object.
    engine::Ref<engine::MeshRenderer> meshRenderer;
    /// Hue step from one object to the next, degrees.
    float hueIncrease = 10.0f;

    /// Whether a row has begun (its first object gave `color`).
    static inline bool isInit = false;
    /// The colour the next object takes.
    static inline engine::Color color = engine::Color::white;

    /// The serialised settings, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Takes or gives the row's colour, then switches the component off.
    void Start() override;
};
