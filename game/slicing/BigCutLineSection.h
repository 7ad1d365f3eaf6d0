#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
class Visitor;
}  // namespace engine

/// Marks a big-cut zone: its object carries a trigger tagged "BigCutLine", and `target` is the
/// point the head steers to while inside it.
class BigCutLineSection : public engine::GameBehaviour {
    PC_COMPONENT(BigCutLineSection)
public:
    /// The point the head steers to.
    engine::Ref<engine::Transform> target;

    void Reflect(engine::Visitor& v);
    /// Lets the flight controller find zone targets.
    void Awake() override;

    /// The target of the zone `zone` belongs to (its marker on it or an ancestor), or none.
    static engine::Transform* TargetOf(engine::GameObject* zone);
};
